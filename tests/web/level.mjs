// Where a level's hidden objects lie (the level's folder as the game names it: "maps/L01"), read from its files in the packed
// resources as the game places them: the map (.tmx) gives each object's
// corner (its y turned upward: map height - y - object height), the object
// sheet "<resource>_word.plist" the size of its picture "<ID>_w.png". An
// object without a picture is left out, as the game leaves it out. Boxes are
// in background units, y up, in the map's order (the drawing order).
import fs from 'node:fs';
import path from 'node:path';

function attributes(tag) {
  const out = {};
  for (const m of tag.matchAll(/([\w-]+)="([^"]*)"/g)) out[m[1]] = m[2];
  return out;
}

// The picture sizes of a sprite sheet: frame name -> [width, height].
export function sheetSizes(plistText) {
  const sizes = {};
  const frames = /<key>frames<\/key>\s*<dict>([\s\S]*?)<\/dict>\s*<key>metadata<\/key>/.exec(plistText);
  const body = frames ? frames[1] : plistText;
  for (const m of body.matchAll(/<key>([^<]+)<\/key>\s*<dict>([\s\S]*?)<\/dict>/g)) {
    const size = /<key>sourceSize<\/key>\s*<string>\{\s*([\d.]+)\s*,\s*([\d.]+)\s*\}<\/string>/.exec(m[2]);
    if (size) sizes[m[1]] = [Number(size[1]), Number(size[2])];
  }
  return sizes;
}

export function readLevel(resources, folder, resource) {
  const base = path.join(resources, 'ui-1024X768', folder, resource);
  const tmx = fs.readFileSync(base + '.tmx', 'utf8');
  const sizes = sheetSizes(fs.readFileSync(base + '_word.plist', 'utf8'));
  const map = attributes(/<map\b[^>]*>/.exec(tmx)[0]);
  const mapHeight = Number(map.height) * Number(map.tileheight);
  const group = /<objectgroup\b[^>]*name="Objects"[^>]*>([\s\S]*?)<\/objectgroup>/.exec(tmx);
  if (!group) throw new Error(`${base}.tmx has no Objects group`);
  const objects = [];
  for (const m of group[1].matchAll(/<object\b([^>]*?)(\/>|>([\s\S]*?)<\/object>)/g)) {
    const a = attributes(m[1]);
    const id = /<property\b[^>]*name="ID"[^>]*value="([^"]*)"/.exec(m[3] || '');
    if (!id) continue;
    const size = sizes[id[1] + '_w.png'];
    if (!size) continue;
    const y = mapHeight - Number(a.y) - Number(a.height || 0);
    objects.push({ id: id[1], x: Number(a.x), y, w: size[0], h: size[1] });
  }
  return objects;
}
