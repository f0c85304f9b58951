#!/usr/bin/env python3
"""Writes the UI kit's content into the content folder: the menu display font
(our own glyph design as TrueType), the two classic bitmap fonts, the classic
frame pieces, the star pictures, the element sheet, the outfit strip, the
arena icons, the logo and the kit's three shaders.

    python3 tools/ui_content/make_ui_content.py [content folder]
"""

import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import art  # noqa: E402
import bmfont  # noqa: E402
import shaders  # noqa: E402
import ttf  # noqa: E402


def write(root, rel, data):
    path = os.path.join(root, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    if isinstance(data, str):
        data = data.encode("utf-8")
    with open(path, "wb") as f:
        f.write(data)
    print("wrote", rel)


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(HERE, "..", "..", "content")
    write(root, "Fonts/QelMenuFont.ttf", ttf.build())
    hud = "UI/Classic HUD/"
    text, page = bmfont.build("Qel Classic", 28, 24, 3.0, 256, 256, "font_0.png")
    write(root, hud + "fonts/font.fnt", text)
    write(root, hud + "fonts/font_0.png", page.png())
    text, page = bmfont.build("Qel Classic Small", 15, 12, 1.5, 256, 128, "smallfont_0.png")
    write(root, hud + "fonts/smallfont.fnt", text)
    write(root, hud + "fonts/smallfont_0.png", page.png())
    write(root, hud + "frame_corner.png", art.frame_corner().png())
    write(root, hud + "frame_h.png", art.frame_h().png())
    write(root, hud + "frame_v.png", art.frame_v().png())
    write(root, hud + "button_stars.png", art.button_stars().png())
    write(root, "Lobby assets/bigstars.png", art.big_stars().png())
    elements = art.element_sheet()
    write(root, "UI/Elements/Elements.png", elements.png())
    for f in range(len(art.ELEMENT_BOUNDS)):
        write(root, "UI/Elements/element_%d.png" % f, art.element_icon(f, elements).png())
    write(root, "UI/Character Creation/Character Creation Buttons.png", art.outfit_strip().png())
    for name in sorted(art.MAP_ICON_LOOK):
        write(root, "UI/Map Icons/%s.png" % name, art.map_icon(name).png())
    write(root, "UI/Map Icons/empty_frame.png", art.empty_frame().png())
    write(root, "Main Menu Assets/Logo/logo.png", art.logo().png())
    write(root, "shaders/lobbybackground.glsl", shaders.LOBBY_BACKGROUND)
    write(root, "shaders/LobbyStars.glsl", shaders.LOBBY_STARS)
    write(root, "shaders/sharp_bilinear.glsl", shaders.SHARP_BILINEAR)


if __name__ == "__main__":
    main()
