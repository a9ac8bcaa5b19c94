#include "Backdrop.h"

#include "SetPlans.h"

#include <algorithm>
#include <cmath>

namespace assetgen {

namespace {

// The room: skirting board, floor planks and a rug.
void roomShell(cairo_t* cr, const Theme& t, Random& rng, double W, double H, double floorY) {
    // Skirting board.
    cairo_rectangle(cr, 0, floorY - 34, W, 34);
    fillVertical(cr, floorY - 34, floorY, lighter(t.accent, 0.1), darker(t.accent, 0.35));
    // Floor planks.
    cairo_rectangle(cr, 0, floorY, W, H - floorY);
    fillVertical(cr, floorY, H, darker(t.second, 0.1), lighter(t.second, 0.08));
    for (double y = floorY, row = 0; y < H; y += 38 + row * 4, ++row) {
        cairo_move_to(cr, 0, y);
        cairo_line_to(cr, W, y);
        setColor(cr, darker(t.second, 0.45), 0.35);
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
        for (double x = rng.range(0, 200); x < W; x += rng.range(160, 320)) {
            cairo_move_to(cr, x, y);
            cairo_line_to(cr, x, y + 38 + row * 4);
            cairo_stroke(cr);
        }
    }
    // Rug.
    double rugCx = W * rng.range(0.35, 0.65), rugY = floorY + (H - floorY) * 0.55;
    cairo_save(cr);
    cairo_translate(cr, rugCx, rugY);
    cairo_scale(cr, 1, 0.28);
    cairo_arc(cr, 0, 0, 420, 0, 2 * M_PI);
    setColor(cr, darker(t.accent, 0.1), 0.9);
    cairo_fill(cr);
    cairo_arc(cr, 0, 0, 370, 0, 2 * M_PI);
    cairo_set_line_width(cr, 14);
    setColor(cr, lighter(t.accent, 0.45), 0.8);
    cairo_stroke(cr);
    cairo_arc(cr, 0, 0, 240, 0, 2 * M_PI);
    cairo_set_line_width(cr, 8);
    setColor(cr, lighter(t.base, 0.3), 0.6);
    cairo_stroke(cr);
    cairo_restore(cr);
}

// Attic beams and cellar barrels, for the rooms that have them.
void roomExtras(cairo_t* cr, const Theme& t, double W, double floorY, SetLayout& out) {
    if (hasTag(t, "attic")) {
        // Sloping roof beams over the corners.
        for (int side = 0; side < 2; ++side) {
            double x0 = side ? W : 0, dir = side ? -1 : 1;
            cairo_move_to(cr, x0, 0);
            cairo_line_to(cr, x0 + dir * 520, 0);
            cairo_line_to(cr, x0, 420);
            cairo_close_path(cr);
            setColor(cr, darker(t.base, 0.45), 0.9);
            cairo_fill(cr);
            cairo_move_to(cr, x0 + dir * 520, 0);
            cairo_line_to(cr, x0, 420);
            cairo_set_line_width(cr, 30);
            setColor(cr, darker(t.second, 0.2));
            cairo_stroke(cr);
        }
    }
    if (hasTag(t, "cellar")) {
        for (double bx : {W * 0.3, W * 0.7}) {
            double by = floorY + 30;
            cairo_save(cr);
            cairo_translate(cr, bx, by);
            roundedRect(cr, -70, -120, 140, 150, 40);
            fillVertical(cr, -120, 30, hex(0x9a6a3a), hex(0x5a3a1e));
            for (double hy : {-95.0, 5.0}) {
                cairo_rectangle(cr, -72, hy, 144, 8);
                setColor(cr, hex(0x4a4a4a));
                cairo_fill(cr);
            }
            cairo_restore(cr);
            out.shelves.push_back({bx - 60, bx + 60, by - 120});
        }
    }
}

// Wall cupboards, open shelves, a long counter with a stove, a window over it.
void kitchenWall(cairo_t* cr, const Theme& t, Random& rng, double W, double floorY, SetLayout& out) {
    const double counterTop = floorY - 210;
    double winW = rng.range(260, 320), winH = rng.range(220, 260);
    double winX = W / 2 - winW / 2, winY = counterTop - winH - 70;
    windowFrame(cr, t, rng, winX, winY, winW, winH);
    out.calm.push_back(
        {static_cast<int>(winX), static_cast<int>(winY), static_cast<int>(winW), static_cast<int>(winH)});
    Rgb wood = jitter(rng, t.second, 0.04);
    for (int side = 0; side < 2; ++side) {
        double x0 = side ? winX + winW + 80 : 30, x1 = side ? W - 30 : winX - 80;
        // Cupboards up top.
        cairo_rectangle(cr, x0, 70, x1 - x0, 190);
        fillVertical(cr, 70, 260, lighter(wood, 0.12), darker(wood, 0.2));
        for (double dx = x0 + 10; dx + 100 <= x1 - 5; dx += 110) {
            roundedRect(cr, dx, 82, 100, 166, 6);
            setColor(cr, darker(wood, 0.25), 0.5);
            cairo_set_line_width(cr, 3);
            cairo_stroke(cr);
            cairo_arc(cr, dx + 88, 170, 5, 0, 2 * M_PI);
            setColor(cr, hex(0xd8b060));
            cairo_fill(cr);
        }
        // Two open shelves below them.
        for (double y : {310.0, 470.0}) {
            if (y + 20 > counterTop - 60) continue;
            cairo_rectangle(cr, x0, y, x1 - x0, 14);
            fillVertical(cr, y, y + 14, lighter(wood, 0.2), darker(wood, 0.3));
            out.shelves.push_back({x0 + 10, x1 - 10, y});
        }
    }
    // The counter.
    cairo_rectangle(cr, 20, counterTop, W - 40, floorY - counterTop + 10);
    fillVertical(cr, counterTop, floorY, lighter(wood, 0.05), darker(wood, 0.3));
    for (double dx = 40; dx + 150 <= W - 40; dx += 170) {
        roundedRect(cr, dx, counterTop + 40, 150, floorY - counterTop - 50, 8);
        setColor(cr, darker(wood, 0.3), 0.5);
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
        cairo_rectangle(cr, dx + 55, counterTop + 60, 40, 8);
        setColor(cr, hex(0xd8b060));
        cairo_fill(cr);
    }
    double stoveX = W * rng.range(0.3, 0.6);
    cairo_rectangle(cr, stoveX, counterTop + 20, 240, floorY - counterTop - 20);
    fillVertical(cr, counterTop, floorY, hex(0x4a4a4e), hex(0x2a2a2e));
    roundedRect(cr, stoveX + 30, counterTop + 70, 180, 100, 8);
    setColor(cr, hex(0x1a1a1a));
    cairo_fill(cr);
    paintGlow(cr, stoveX + 120, counterTop + 130, 70, hex(0xff8030), 0.5);
    cairo_rectangle(cr, 10, counterTop - 16, W - 20, 22);
    fillVertical(cr, counterTop - 16, counterTop + 6, hex(0xe8e0d0), hex(0xb0a898));
    out.shelves.push_back({40, W - 40, counterTop - 16});
    table(cr, t, rng, W * rng.range(0.42, 0.58), floorY + rng.range(70, 100), rng.range(420, 520), out.shelves);
}

// A fireplace in the middle with a painting above, a bookcase and a window at the sides.
void hearthWall(cairo_t* cr, const Theme& t, Random& rng, double W, double floorY, SetLayout& out) {
    const double fw = rng.range(400, 460), fh = 330, fx = W / 2 - fw / 2, fy = floorY - fh;
    cairo_rectangle(cr, fx, fy, fw, fh);
    fillVertical(cr, fy, floorY, hex(0xb8a894), hex(0x7a6a5a));
    for (double y = fy + 10; y < floorY; y += 34)
        for (double x = fx + ((static_cast<int>((y - fy) / 34) % 2) ? 0 : 30); x < fx + fw - 10; x += 60) {
            roundedRect(cr, x + 2, y, 56, 30, 4);
            setColor(cr, jitter(rng, hex(0xa89884), 0.05), 0.8);
            cairo_fill(cr);
        }
    cairo_move_to(cr, fx + 70, floorY);
    cairo_line_to(cr, fx + 70, fy + 130);
    cairo_arc(cr, fx + fw / 2, fy + 130, fw / 2 - 70, M_PI, 2 * M_PI);
    cairo_line_to(cr, fx + fw - 70, floorY);
    cairo_close_path(cr);
    setColor(cr, hex(0x1e1410));
    cairo_fill(cr);
    paintGlow(cr, fx + fw / 2, floorY - 50, 150, hex(0xff9040), 0.8);
    for (int k = 0; k < 5; ++k) {
        double x = fx + fw / 2 + (k - 2) * 24;
        cairo_move_to(cr, x - 16, floorY - 20);
        cairo_curve_to(cr, x - 14, floorY - 70, x + 4, floorY - 80, x, floorY - 110 - rng.range(0, 30));
        cairo_curve_to(cr, x + 10, floorY - 70, x + 16, floorY - 50, x + 16, floorY - 20);
        cairo_close_path(cr);
        setColor(cr, k % 2 ? hex(0xffc040) : hex(0xff7a20), 0.9);
        cairo_fill(cr);
    }
    cairo_rectangle(cr, fx - 40, fy - 24, fw + 80, 28);
    fillVertical(cr, fy - 24, fy + 4, lighter(t.second, 0.2), darker(t.second, 0.3));
    out.shelves.push_back({fx - 30, fx + fw + 30, fy - 24});
    framedPicture(cr, t, rng, W / 2 - 140, std::max(60.0, fy - 300), 280, 200);
    out.calm.push_back({static_cast<int>(W / 2 - 150), static_cast<int>(std::max(50.0, fy - 310)), 300, 220});
    const bool bookLeft = rng.chance(0.5);
    const double bw = rng.range(300, 360);
    const double bx = bookLeft ? 40 : W - 40 - bw;
    shelving(cr, t, rng, bx, rng.range(100, 160), bw, floorY + 10, out.shelves);
    double winW = rng.range(220, 260), winH = rng.range(260, 300);
    double winX = bookLeft ? W - 120 - winW : 120, winY = std::max(80.0, floorY - winH - 250);
    windowFrame(cr, t, rng, winX, winY, winW, winH);
    out.calm.push_back(
        {static_cast<int>(winX), static_cast<int>(winY), static_cast<int>(winW), static_cast<int>(winH)});
    // A low chest of drawers under the window.
    double cx0 = winX - 30, cw = winW + 60, ctop = floorY - 170;
    cairo_rectangle(cr, cx0, ctop, cw, 170);
    fillVertical(cr, ctop, floorY, lighter(t.second, 0.1), darker(t.second, 0.3));
    for (int k = 0; k < 3; ++k) {
        roundedRect(cr, cx0 + 14, ctop + 14 + k * 50, cw - 28, 42, 5);
        setColor(cr, darker(t.second, 0.4), 0.5);
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
    }
    out.shelves.push_back({cx0 + 10, cx0 + cw - 10, ctop});
    table(cr, t, rng, W * rng.range(0.45, 0.55), floorY + rng.range(90, 120), rng.range(380, 460), out.shelves);
}

// Wall features: a window, shelving units and pictures, placed left to right.
void shelvedWall(cairo_t* cr, const Theme& t, Random& rng, double W, double floorY, SetLayout& out) {
    double winW = rng.range(230, 300), winH = rng.range(260, 320);
    double winX = W * rng.range(0.38, 0.52) - winW / 2, winY = floorY - winH - rng.range(190, 260);
    winY = std::max(70.0, winY);
    windowFrame(cr, t, rng, winX, winY, winW, winH);
    out.calm.push_back(
        {static_cast<int>(winX), static_cast<int>(winY), static_cast<int>(winW), static_cast<int>(winH)});
    double leftW = rng.range(300, 380);
    shelving(cr, t, rng, 40, rng.range(90, 160), leftW, floorY + 10, out.shelves);
    double rightW = rng.range(300, 380);
    shelving(cr, t, rng, W - 40 - rightW, rng.range(90, 160), rightW, floorY + 10, out.shelves);
    // Small wall shelves and pictures in the space between.
    double midL = 40 + leftW + 40, midR = W - 40 - rightW - 40;
    for (double x : {midL, midR - 170}) {
        if (x + 170 > winX && x < winX + winW) {
            double y = winY + winH + 60;
            if (y + 20 < floorY - 60) {
                cairo_rectangle(cr, x, y, 170, 12);
                fillVertical(cr, y, y + 12, lighter(t.accent, 0.2), darker(t.accent, 0.3));
                out.shelves.push_back({x + 8, x + 162, y});
            }
        } else {
            framedPicture(cr, t, rng, x + 20, winY + 10, 130, 100);
            double y = winY + winH + 60;
            cairo_rectangle(cr, x, y, 170, 12);
            fillVertical(cr, y, y + 12, lighter(t.accent, 0.2), darker(t.accent, 0.3));
            out.shelves.push_back({x + 8, x + 162, y});
        }
    }
    // The table in the middle of the room.
    table(cr, t, rng, W * rng.range(0.45, 0.55), floorY + rng.range(40, 80), rng.range(440, 560), out.shelves);
}

// Two tall windows near the corners, a long sideboard between them under a
// row of pictures, a high ledge for the things nobody reaches.
void galleryWall(cairo_t* cr, const Theme& t, Random& rng, double W, double floorY, SetLayout& out) {
    const double winW = rng.range(190, 230), winH = rng.range(300, 350);
    const double winY = std::max(90.0, floorY - winH - rng.range(210, 260));
    const double leftX = rng.range(70, 120), rightX = W - rng.range(70, 120) - winW;
    for (double x : {leftX, rightX}) {
        windowFrame(cr, t, rng, x, winY, winW, winH);
        out.calm.push_back(
            {static_cast<int>(x), static_cast<int>(winY), static_cast<int>(winW), static_cast<int>(winH)});
    }
    const double x0 = leftX + winW + 70, x1 = rightX - 70;
    // The ledge.
    const double ledgeY = rng.range(150, 190);
    cairo_rectangle(cr, x0, ledgeY, x1 - x0, 16);
    fillVertical(cr, ledgeY, ledgeY + 16, lighter(t.accent, 0.2), darker(t.accent, 0.3));
    out.shelves.push_back({x0 + 10, x1 - 10, ledgeY});
    // The sideboard with its doors.
    const double top = floorY - rng.range(170, 210);
    Rgb wood = jitter(rng, t.second, 0.05);
    cairo_rectangle(cr, x0, top, x1 - x0, floorY - top);
    fillVertical(cr, top, floorY, lighter(wood, 0.12), darker(wood, 0.3));
    for (double dx = x0 + 14; dx + 120 <= x1 - 10; dx += 134) {
        roundedRect(cr, dx, top + 24, 120, floorY - top - 40, 6);
        setColor(cr, darker(wood, 0.35), 0.5);
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
    }
    cairo_rectangle(cr, x0 - 14, top - 14, x1 - x0 + 28, 18);
    fillVertical(cr, top - 14, top + 4, lighter(wood, 0.3), darker(wood, 0.1));
    out.shelves.push_back({x0, x1, top - 14});
    // Pictures between ledge and sideboard.
    const int n = rng.between(2, 4);
    const double pw = std::min(200.0, (x1 - x0) / n - 40), ph = std::min(150.0, top - ledgeY - 110);
    for (int k = 0; k < n && ph > 60; ++k) {
        const double px = x0 + (k + 0.5) * (x1 - x0) / n - pw / 2, py = ledgeY + 50 + rng.range(0, 30);
        framedPicture(cr, t, rng, px, py, pw, ph);
        out.calm.push_back({static_cast<int>(px), static_cast<int>(py), static_cast<int>(pw), static_cast<int>(ph)});
    }
    table(cr, t, rng, W * rng.range(0.35, 0.65), floorY + rng.range(70, 110), rng.range(380, 480), out.shelves);
}

// Glass-fronted cabinets along the whole back wall, a counter in front.
void cabinetWall(cairo_t* cr, const Theme& t, Random& rng, double W, double floorY, SetLayout& out) {
    const int n = rng.between(3, 4);
    const double gap = rng.range(30, 60), cw = (W - 80 - gap * (n - 1)) / n;
    Rgb wood = jitter(rng, darker(t.second, 0.15), 0.05);
    for (int i = 0; i < n; ++i) {
        const double x = 40 + i * (cw + gap), top = rng.range(90, 170), bottom = floorY + 10;
        cairo_rectangle(cr, x, top, cw, bottom - top);
        fillVertical(cr, top, bottom, lighter(wood, 0.1), darker(wood, 0.3));
        cairo_rectangle(cr, x + 14, top + 14, cw - 28, bottom - top - 28);
        fillVertical(cr, top, bottom, mix(darker(wood, 0.5), hex(0x9ac0d0), 0.25), darker(wood, 0.55));
        const int boards = rng.between(3, 4);
        for (int k = 1; k <= boards; ++k) {
            const double by = top + 14 + (bottom - top - 28) * k / (boards + 0.6);
            cairo_rectangle(cr, x + 10, by, cw - 20, 10);
            fillVertical(cr, by, by + 10, hex(0xd8e8f0), hex(0x90a8b8), 0.8);
            out.shelves.push_back({x + 20, x + cw - 20, by});
        }
        // A glint on the glass.
        cairo_move_to(cr, x + cw * 0.2, top + 20);
        cairo_line_to(cr, x + cw * 0.35, top + 20);
        cairo_line_to(cr, x + cw * 0.15, bottom - 40);
        cairo_line_to(cr, x + cw * 0.02 + 14, bottom - 40);
        cairo_close_path(cr);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.07);
        cairo_fill(cr);
        cairo_rectangle(cr, x - 8, top - 16, cw + 16, 20);
        fillVertical(cr, top - 16, top + 4, lighter(wood, 0.3), darker(wood, 0.2));
    }
    // The counter in front of the cabinets.
    const double cx0 = W * rng.range(0.18, 0.3), cx1 = W - W * rng.range(0.18, 0.3), ctop = floorY + rng.range(30, 60);
    cairo_rectangle(cr, cx0, ctop, cx1 - cx0, 150);
    fillVertical(cr, ctop, ctop + 150, lighter(wood, 0.15), darker(wood, 0.35));
    cairo_rectangle(cr, cx0 - 12, ctop - 14, cx1 - cx0 + 24, 18);
    fillVertical(cr, ctop - 14, ctop + 4, lighter(wood, 0.35), darker(wood, 0.1));
    out.shelves.push_back({cx0, cx1, ctop - 14});
}

// Each room takes the wall its kind asks for (a kitchen, a hearth, cabinets,
// bookcases, or windows and pictures); pairs of levels alternate between the
// plan and its mirror image, so that rooms of one kind differ.
void indoor(cairo_t* cr, const Theme& t, Random& rng, double W, double H, int variant, SetLayout& out) {
    const double floorY = H * rng.range(0.64, 0.74);
    out.floorY = floorY;
    wallpaper(cr, t, rng, W, floorY);
    roomShell(cr, t, rng, W, H, floorY);
    roomExtras(cr, t, W, floorY, out);
    const bool kitchenStyle = hasTag(t, "kitchen") || hasTag(t, "bakery");
    const bool hearthStyle = !kitchenStyle && (hasTag(t, "home") || hasTag(t, "bedroom") || hasTag(t, "sewing"));
    const bool mirror = (variant / 2) % 2 == 1;
    const std::size_t shelves0 = out.shelves.size(), calm0 = out.calm.size();
    cairo_save(cr);
    if (mirror) {
        cairo_translate(cr, W, 0);
        cairo_scale(cr, -1, 1);
    }
    if (kitchenStyle) kitchenWall(cr, t, rng, W, floorY, out);
    else if (hearthStyle) hearthWall(cr, t, rng, W, floorY, out);
    else {
        // The room's own kind is its first theme.
        const std::string kind = t.tags.empty() ? std::string() : t.tags.front();
        if (kind == "museum" || kind == "workshop" || kind == "toys") cabinetWall(cr, t, rng, W, floorY, out);
        else if (kind == "library" || kind == "classroom" || kind == "study") shelvedWall(cr, t, rng, W, floorY, out);
        else galleryWall(cr, t, rng, W, floorY, out);
    }
    cairo_restore(cr);
    if (mirror) {
        for (std::size_t i = shelves0; i < out.shelves.size(); ++i)
            out.shelves[i] = {W - out.shelves[i].x1, W - out.shelves[i].x0, out.shelves[i].y};
        for (std::size_t i = calm0; i < out.calm.size(); ++i)
            out.calm[i].x = static_cast<int>(W) - out.calm[i].x - out.calm[i].w;
    }
    // Floor as a place to put things.
    out.shelves.push_back({60, W - 60, H - 150});
    out.shelves.push_back({80, W - 80, floorY + 90});
}

// The ground with its water, texture and cobbles; gives the ground's colour.
Rgb outdoorGround(cairo_t* cr, const Theme& t, Random& rng, double W, double H, double horizon, SetLayout& out) {
    // Ground.
    Rgb g = t.second;
    if (t.time == Time::Night) g = darker(g, 0.45);
    cairo_rectangle(cr, 0, horizon + 30, W, H - horizon - 30);
    fillVertical(cr, horizon + 30, H, lighter(g, 0.1), darker(g, 0.2));
    if (t.ground == Ground::Water) {
        // Water across the middle band, a quay or shore in front.
        double wy0 = horizon + 30, wy1 = horizon + (H - horizon) * 0.45;
        out.seaY0 = wy0;
        out.seaY1 = wy1;
        cairo_rectangle(cr, 0, wy0, W, wy1 - wy0);
        fillVertical(cr, wy0, wy1, t.time == Time::Night ? hex(0x1a2a50) : hex(0x3a8ab8), hex(0x2a6a98));
        for (int i = 0; i < 120; ++i) {
            double x = rng.range(0, W), y = rng.range(wy0 + 6, wy1 - 4);
            cairo_move_to(cr, x, y);
            cairo_line_to(cr, x + rng.range(10, 40), y);
            cairo_set_source_rgba(cr, 1, 1, 1, 0.35);
            cairo_set_line_width(cr, 2);
            cairo_stroke(cr);
        }
        // Wooden quay.
        cairo_rectangle(cr, 0, wy1, W, 40);
        fillVertical(cr, wy1, wy1 + 40, hex(0x9a7048), hex(0x6a4a2e));
        out.shelves.push_back({40, W - 40, wy1 + 4});
    }
    // Texture strokes on the ground.
    for (int i = 0; i < 900; ++i) {
        double x = rng.range(0, W), y = rng.range(horizon + 40, H);
        double len = t.ground == Ground::Grass ? rng.range(6, 16) : rng.range(4, 10);
        if (y > out.seaY0 && y < out.seaY1 + 40 && out.seaY1 > out.seaY0) continue;  // not on the water or the quay
        cairo_move_to(cr, x, y);
        if (t.ground == Ground::Grass) cairo_line_to(cr, x + rng.range(-3, 3), y - len);
        else cairo_line_to(cr, x + len, y + rng.range(-1, 1));
        Rgb c = rng.chance(0.5) ? lighter(g, 0.25) : darker(g, 0.25);
        setColor(cr, c, 0.35);
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
    }
    if (t.ground == Ground::Cobbles) {
        for (double y = horizon + 60; y < H; y += 34)
            for (double x = rng.range(-20, 0); x < W; x += rng.range(44, 60)) {
                blobPath(cr, rng, x, y, 20, 12, 0.12);
                setColor(cr, jitter(rng, lighter(g, 0.1), 0.05), 0.65);
                cairo_fill(cr);
            }
    }
    return g;
}

// The theme's landmarks at the back: the sea and its shore, woods and
// cottages, or orchard trees and a barn.
void outdoorLandmarks(cairo_t* cr, const Theme& t, Random& rng, double W, double H, double horizon, bool snow,
                      bool beach, SetLayout& out) {
    if (beach) {
        // The sea between the horizon and the sand, with a foamy shore.
        double sy0 = horizon + 20, sy1 = horizon + (H - horizon) * 0.26;
        out.seaY0 = sy0;
        out.seaY1 = sy1;
        cairo_rectangle(cr, 0, sy0, W, sy1 - sy0);
        fillVertical(cr, sy0, sy1, hex(0x3a9ad0), hex(0x6ac8e0));
        for (int i = 0; i < 160; ++i) {
            double x = rng.range(0, W), y = rng.range(sy0 + 4, sy1 - 4);
            cairo_move_to(cr, x, y);
            cairo_curve_to(cr, x + 8, y - 4, x + 16, y - 4, x + 24, y);
            cairo_set_source_rgba(cr, 1, 1, 1, 0.5);
            cairo_set_line_width(cr, 2);
            cairo_stroke(cr);
        }
        cairo_move_to(cr, 0, sy1);
        for (double x = 0; x <= W; x += 30) cairo_line_to(cr, x, sy1 + 8 * std::sin(x / 40));
        cairo_line_to(cr, W, sy1 + 20);
        cairo_line_to(cr, 0, sy1 + 20);
        cairo_close_path(cr);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.7);
        cairo_fill(cr);
        out.shelves.push_back({40, W - 40, sy1 + 16});  // the shore, where the sea leaves things
        for (int side = 0; side < 2; ++side) {
            const double x = side ? W - rng.range(60, 180) : rng.range(60, 180), gy = H * (side ? 0.7 : 0.72);
            const double size = side ? rng.range(360, 440) : rng.range(380, 460);
            palmTree(cr, rng, x, gy, size);
            out.perches.push_back({x - 110, x + 110, gy - size * 0.88});
        }
        // Beach towels to lay things on.
        for (int i = 0; i < 2; ++i) {
            double tx = W * (0.25 + i * 0.42) + rng.range(-40, 40), ty = horizon + (H - horizon) * rng.range(0.5, 0.62);
            cairo_save(cr);
            cairo_translate(cr, tx, ty);
            cairo_rotate(cr, rng.range(-0.08, 0.08));
            for (int k = 0; k < 6; ++k) {
                cairo_rectangle(cr, -180 + k * 60, -60, 60, 120);
                setColor(cr, k % 2 ? hex(0xfff4e0) : (i ? hex(0x3a8ad0) : t.accent));
                cairo_fill(cr);
            }
            cairo_restore(cr);
            out.shelves.push_back({tx - 160, tx + 160, ty + 30});
        }
    } else if (snow || hasTag(t, "forest") || hasTag(t, "lake") || t.ground == Ground::Water) {
        int trees = rng.between(7, 11);
        for (int i = 0; i < trees; ++i) {
            double x = (i + rng.range(0.1, 0.9)) * W / trees;
            const double gy = horizon + rng.range(30, 90), size = rng.range(220, 340);
            pineTree(cr, t, rng, x, gy, size, snow);
            out.perches.push_back({x - size * 0.2, x + size * 0.2, gy - size * 0.45});
            out.perches.push_back({x - size * 0.12, x + size * 0.12, gy - size * 0.72});
        }
        if ((snow || hasTag(t, "forest")) && t.ground != Ground::Water) {  // no cottages on a lake
            double x = rng.range(80, 300);
            for (int i = 0; i < 3 && x < W - 250; ++i) {
                double w = rng.range(180, 240);
                cottage(cr, t, rng, x, horizon + rng.range(150, 200), w, snow);
                x += w + rng.range(200, 320);
            }
        }
    } else {
        int trees = rng.between(3, 6);
        for (int i = 0; i < trees; ++i) {
            double x = (i + rng.range(0.1, 0.9)) * W / trees;
            double gy = horizon + rng.range(40, 80), size = rng.range(220, 320);
            tree(cr, t, rng, x, gy, size);
            out.perches.push_back({x - size * 0.3, x + size * 0.3, gy - size * 0.92});
            out.perches.push_back({x - size * 0.2, x + size * 0.2, gy - size * 1.12});
            if (hasTag(t, "orchard"))
                for (int f = 0; f < 18; ++f) {
                    cairo_arc(cr, x + rng.range(-size * 0.4, size * 0.4), gy - size * rng.range(0.75, 1.25),
                              rng.range(6, 9), 0, 2 * M_PI);
                    setColor(cr, rng.chance(0.7) ? hex(0xd83a2a) : hex(0xf0a030));
                    cairo_fill(cr);
                }
        }
        if (hasTag(t, "farm")) barn(cr, rng.range(W * 0.55, W * 0.75), horizon + 180, 300);
    }
}

// The props nearer: stalls, a station platform, logs or a fence, each with
// boards to set things on.
void outdoorProps(cairo_t* cr, const Theme& t, Random& rng, double W, double H, double horizon, bool snow, bool beach,
                  bool stalls, SetLayout& out) {
    if (t.time == Time::Night && stalls) stringLights(cr, rng, W, horizon - 120);
    if (stalls) {
        double x = 60;
        while (x < W - 300) {
            double w = rng.range(300, 420);
            const double gy = horizon + rng.range(300, 360);
            const std::size_t before = out.shelves.size();
            stall(cr, t, rng, x, gy, w, out.shelves);
            // The awning's top, for what hangs from it.
            if (out.shelves.size() > before) out.perches.push_back({x, x + w, out.shelves.back().y - 200});
            x += w + rng.range(60, 140);
        }
    } else if (hasTag(t, "station")) {
        // A platform edge with rails in front of a station wall.
        double py = horizon + 170;
        cairo_rectangle(cr, 0, horizon - 140, W, py - horizon + 140);
        fillVertical(cr, horizon - 140, py, hex(0xb89a7a), hex(0x8a6a52));
        for (double x = 60; x < W; x += 260) {
            cairo_move_to(cr, x, py - 20);
            cairo_line_to(cr, x, horizon - 40);
            cairo_arc(cr, x + 80, horizon - 40, 80, M_PI, 2 * M_PI);
            cairo_line_to(cr, x + 160, py - 20);
            cairo_close_path(cr);
            setColor(cr, t.time == Time::Day ? hex(0x5a4a40) : hex(0xf0c070), 0.9);
            cairo_fill(cr);
        }
        cairo_rectangle(cr, 0, py, W, 30);
        fillVertical(cr, py, py + 30, hex(0xd8d0c0), hex(0x9a9080));
        out.shelves.push_back({30, W - 30, py});
        cairo_rectangle(cr, 0, py + 30, W, 90);
        setColor(cr, hex(0x5a4e46));
        cairo_fill(cr);
        for (double x = 0; x < W; x += 40) {
            cairo_rectangle(cr, x, py + 50, 26, 60);
            setColor(cr, hex(0x6a4a30));
            cairo_fill(cr);
        }
        for (double ry : {py + 62, py + 96}) {
            cairo_rectangle(cr, 0, ry, W, 6);
            setColor(cr, hex(0xc0c4c8));
            cairo_fill(cr);
        }
    } else if (snow || hasTag(t, "forest")) {
        // Logs lying in the clearing to set things on.
        for (int i = 0; i < 2; ++i) {
            double lx = W * (0.12 + i * 0.5) + rng.range(-40, 40), ly = horizon + rng.range(200, 260),
                   lw = rng.range(360, 460);
            roundedRect(cr, lx, ly, lw, 46, 23);
            fillVertical(cr, ly, ly + 46, hex(0x9a6a40), hex(0x5a3a22));
            cairo_arc(cr, lx + lw - 23, ly + 23, 20, 0, 2 * M_PI);
            setColor(cr, hex(0xd8b080));
            cairo_fill(cr);
            if (snow) {
                roundedRect(cr, lx + 6, ly - 8, lw - 20, 16, 8);
                setColor(cr, hex(0xf6f9ff));
                cairo_fill(cr);
            }
            out.shelves.push_back({lx + 20, lx + lw - 40, ly + 2});
        }
    } else if (!beach && t.ground != Ground::Water) {
        // A fence with a top rail to set things on, flowers at its foot.
        double fy = horizon + rng.range(150, 220);
        Rgb wood = snow ? hex(0x8a6a50) : hex(0xc8a078);
        for (double x = 20; x < W; x += 60) {
            cairo_rectangle(cr, x, fy - 80, 16, 100);
            fillVertical(cr, fy - 80, fy + 20, lighter(wood, 0.1), darker(wood, 0.3));
        }
        cairo_rectangle(cr, 0, fy - 60, W, 14);
        fillVertical(cr, fy - 60, fy - 46, lighter(wood, 0.15), darker(wood, 0.2));
        out.shelves.push_back({20, W - 20, fy - 60});
        if (!snow && t.ground == Ground::Grass) flowerBed(cr, rng, 0, W, fy + 10);
        if (hasTag(t, "picnic") || hasTag(t, "park") || hasTag(t, "garden")) {
            double by = horizon + (H - horizon) * 0.62, bx = W * rng.range(0.35, 0.65);
            cairo_save(cr);
            cairo_translate(cr, bx, by);
            cairo_scale(cr, 1, 0.32);
            roundedRect(cr, -300, -220, 600, 440, 40);
            cairo_restore(cr);
            setColor(cr, lighter(t.accent, 0.1), 0.92);
            cairo_fill(cr);
            for (int k = -2; k <= 2; ++k) {
                cairo_rectangle(cr, bx - 300, by + k * 26 - 3, 600, 6);
                cairo_set_source_rgba(cr, 1, 1, 1, 0.35);
                cairo_fill(cr);
            }
            out.shelves.push_back({bx - 240, bx + 240, by + 20});
        }
    }
}

// Patches of ground colour, and the two boards along the foreground.
void outdoorPatches(cairo_t* cr, const Theme& t, Random& rng, double W, double H, double horizon, Rgb g,
                    SetLayout& out) {
    for (int i = 0; i < 14; ++i) {
        double x = rng.range(0, W), y = rng.range(horizon + 80, H - 40);
        const double rx = rng.range(30, 70), ry = rng.range(16, 34);
        // Ground patches stay on the ground: on open water they read as dirt.
        if (y + ry > out.seaY0 - 10 && y - ry < out.seaY1 + 30 && out.seaY1 > out.seaY0) continue;
        blobPath(cr, rng, x, y, rx, ry);
        Rgb c = t.ground == Ground::Snow   ? hex(0xf8fbff)
                : t.ground == Ground::Sand ? hex(0xe0c080)
                                           : jitter(rng, darker(g, 0.25), 0.06);
        setColor(cr, c, 0.85);
        cairo_fill(cr);
    }
    out.shelves.push_back({60, W - 60, H - 150});
    out.shelves.push_back({60, W - 60, horizon + (H - horizon) * 0.55});
}

void outdoor(cairo_t* cr, const Theme& t, Random& rng, double W, double H, SetLayout& out) {
    const double horizon = H * rng.range(0.40, 0.48);
    out.floorY = horizon;
    const Rgb bottom = outdoorSky(cr, t, rng, W, horizon);
    outdoorHills(cr, t, rng, W, H, horizon, bottom);
    const Rgb g = outdoorGround(cr, t, rng, W, H, horizon, out);
    // The theme's landmarks at the back, then its props nearer.
    const bool snow = t.ground == Ground::Snow, beach = t.ground == Ground::Sand;
    const bool stalls = hasTag(t, "market") || hasTag(t, "fair");
    outdoorLandmarks(cr, t, rng, W, H, horizon, snow, beach, out);
    outdoorProps(cr, t, rng, W, H, horizon, snow, beach, stalls, out);
    outdoorPatches(cr, t, rng, W, H, horizon, g, out);
}

// The coarse view the objects read so far, from the typed one: everything
// that carries things is a shelf, except branches and roofs, which are perches.
void keepCoarseView(SetLayout& out) {
    for (const Support& s : out.supports) {
        if (s.kind == Spot::Branch || s.kind == Spot::Roof) out.perches.push_back({s.x0, s.x1, s.y});
        else if (s.kind != Spot::Water && s.kind != Spot::Sky) out.shelves.push_back({s.x0, s.x1, s.y});
    }
}

// Fills the typed view (supports, areas, light, scale) from the coarse one
// for sets that only describe shelves, perches, calm places and the sea.
void describeFromShelves(const Theme& t, double W, SetLayout& out) {
    const bool indoor = t.setting == Setting::Indoor;
    // A straight-on back wall about four and a half metres across.
    const double wallScale = W / 4.5;
    out.eyeHeight = 1.6;
    out.horizonY = indoor ? out.floorY - out.eyeHeight * wallScale : out.floorY;
    const double backScale = indoor ? wallScale : out.groundScale(out.floorY + 60);
    if (out.supports.empty()) {
        for (const Shelf& s : out.shelves) {
            const bool onFloor = s.y > out.floorY + 20;
            const Spot kind = onFloor ? (indoor ? Spot::Floor : Spot::Ground) : Spot::Shelf;
            out.supports.push_back({s.x0, s.x1, s.y, kind, onFloor ? out.groundScale(s.y) : backScale});
        }
        for (const Shelf& p : out.perches)
            out.supports.push_back({p.x0, p.x1, p.y, indoor ? Spot::Shelf : Spot::Branch, backScale});
    }
    if (out.areas.empty()) {
        const int top = static_cast<int>(out.floorY);
        if (indoor) out.areas.push_back({{0, 0, static_cast<int>(W), top - 40}, Spot::Wall, wallScale});
        else out.areas.push_back({{0, 0, static_cast<int>(W), top - 60}, Spot::Sky, backScale});
        if (out.seaY1 > out.seaY0)
            out.areas.push_back(
                {{0, static_cast<int>(out.seaY0), static_cast<int>(W), static_cast<int>(out.seaY1 - out.seaY0)},
                 Spot::Water,
                 out.groundScale((out.seaY0 + out.seaY1) / 2)});
    }
    if (out.light.x == 0 && out.light.y == 0) {
        // Indoors the light comes through the first window; outdoors from a high sun or moon.
        double lx = W * 0.25, ly = indoor ? out.floorY * 0.4 : out.floorY * 0.3;
        if (indoor && !out.calm.empty()) {
            lx = out.calm.front().x + out.calm.front().w / 2.0;
            ly = out.calm.front().y + out.calm.front().h / 2.0;
        }
        double dx = W / 2 - lx, dy = out.floorY + 200 - ly;
        const double len = std::hypot(dx, dy);
        out.light = {dx / len, dy / len, lx, ly, t.light, t.time == Time::Night ? 0.35 : 0.55};
    }
}

}  // namespace

SetLayout paintBackdrop(cairo_t* cr, const Theme& theme, Random& rng, double width, double height, int variant) {
    SetLayout out;
    if (const Plan* plan = planFor(theme)) {
        out.plan = plan->id;
        Stage stage{cr, theme, rng, width, height, out};
        stage.wallScale = theme.setting == Setting::Indoor ? width / 4.5 : 300;
        plan->paint(stage);
        keepCoarseView(out);
        return out;
    }
    if (theme.setting == Setting::Indoor) indoor(cr, theme, rng, width, height, variant, out);
    else outdoor(cr, theme, rng, width, height, out);
    describeFromShelves(theme, width, out);
    return out;
}

void paintFronts(cairo_t* cr, const Theme&, const SetLayout& layout) {
    for (const auto& paint : layout.frontPainters) {
        cairo_save(cr);
        paint(cr);
        cairo_restore(cr);
    }
}

void paintFinish(cairo_t* cr, const Theme& theme, Random& rng, double width, double height, int pixelW, int pixelH) {
    if (theme.setting == Setting::Indoor) {
        Rgb lamp = theme.time == Time::Night ? hex(0xffc070) : hex(0xfff0c8);
        paintGlow(cr, width * 0.5, height * 0.3, width * 0.55, lamp, theme.time == Time::Day ? 0.18 : 0.28);
    }
    cairo_save(cr);
    cairo_identity_matrix(cr);
    paintVignette(cr, pixelW, pixelH, theme.time == Time::Night ? 0.55 : 0.38);
    paintGrain(cr, rng, pixelW, pixelH, 0.22, 2.0);
    cairo_restore(cr);
}

}  // namespace assetgen
