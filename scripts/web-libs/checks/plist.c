/* libplist links and reads: an XML property list's dictionary, the same list
   through the binary form, and broken XML gives no list. */
#include <plist/plist.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

/* Parses the XML text, converts that tree to binary and parses it again, and passes both trees to
   the same check, which wants a frame count of 12 and the name sheet.png. A missing key leaves the
   zero or NULL default, so it fails the comparison. The exit code is 1 after a failed step. */
static int reads_back(plist_t root, const char* form) {
    uint64_t frames = 0;
    char* name = NULL;
    plist_t count = plist_dict_get_item(root, "frames");
    plist_t texture = plist_dict_get_item(root, "texture");
    if (count) plist_get_uint_val(count, &frames);
    if (texture) plist_get_string_val(texture, &name);
    int ok = frames == 12 && name && strcmp(name, "sheet.png") == 0;
    if (!ok) printf("plist: the %s form read back wrong\n", form);
    free(name);
    return ok;
}

int main(void) {
    const char* xml =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<plist version=\"1.0\"><dict><key>frames</key><integer>12</integer>"
        "<key>texture</key><string>sheet.png</string></dict></plist>";
    plist_t root = NULL;
    plist_from_xml(xml, (uint32_t)strlen(xml), &root);
    /* A null root must stop the test before the type query and the lookups use it. */
    if (!root || plist_get_node_type(root) != PLIST_DICT || !reads_back(root, "XML")) {
        if (!root) printf("plist: can't parse the XML form\n");
        return 1;
    }
    char* bin = NULL;
    uint32_t length = 0;
    plist_to_bin(root, &bin, &length);
    plist_t again = NULL;
    if (bin) plist_from_memory(bin, length, &again);
    if (!again || !reads_back(again, "binary")) return 1;

    plist_t broken = NULL;
    /* The key has no value and the dict is never closed. */
    const char* bad = "<plist version=\"1.0\"><dict><key>frames</key></plist>";
    plist_from_xml(bad, (uint32_t)strlen(bad), &broken);
    if (broken) {
        printf("plist: broken XML gave a list\n");
        return 1;
    }
    /* libplist allocated the binary buffer, so its own function releases it. */
    plist_to_bin_free(bin);
    plist_free(again);
    plist_free(root);
    return 0;
}
