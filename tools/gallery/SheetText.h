#pragma once
// Lines of text drawn into a picture, for the captions of a contact sheet:
// a TrueType face of the system's own fonts rendered on the processor, so
// the sheet needs no window. Without the font the captions are left out
// (one logged line) and the sheet is still written.

#include <string>

#include "platform/image/Color8.h"
#include "platform/image/Image.h"

namespace qel {

class SheetText {
public:
    explicit SheetText(int pixel_size);
    ~SheetText();
    SheetText(const SheetText&) = delete;
    SheetText& operator=(const SheetText&) = delete;

    // Draws the line with its top left at (x, y), clipped to the picture and to `max_width`.
    void draw(Image& into, int x, int y, const std::string& line, Color8 colour, int max_width) const;
    int line_height() const { return _height; }

private:
    void* _font = nullptr;
    int _height = 0;
    bool _opened_library = false;
};

}  // namespace qel
