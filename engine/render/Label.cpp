// Label: wraps and measures on every change (layout reads sizes at once), renders the text to a
// texture lazily, only when something that shows in the picture changed.
#include "engine/render/Label.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/gfx/Font.h"
#include "engine/render/QuadDrawing.h"
#include "engine/scene/Director.h"

namespace eng {
namespace {

bool g_textAtlas = true;

// A label's picture is at most this large: four screens each way and four screens of pixels. Text
// beyond it (a huge font, a line thousands of characters long) is cut off, so no size of text can
// ask for one enormous surface.
constexpr int kMaxPictureSide = 4096;
constexpr long long kMaxPicturePixels = 4LL * 1280 * 720;

// Length of the UTF-8 sequence that starts with byte `c` (1 for stray continuation bytes).
size_t utf8Length(unsigned char c) {
    if (c >= 0xF0) return 4;
    if (c >= 0xE0) return 3;
    if (c >= 0xC0) return 2;
    return 1;
}

// Greedy word wrap of one paragraph; a word wider than the line is broken between characters.
void wrapParagraph(const Font& font, const std::string& para, float width, std::vector<std::string>& out) {
    if (width <= 0 || para.empty()) {
        out.push_back(para);
        return;
    }
    std::string line;
    size_t i = 0;
    while (i < para.size()) {
        size_t sp = para.find(' ', i);
        std::string word = para.substr(i, sp == std::string::npos ? std::string::npos : sp - i);
        i = sp == std::string::npos ? para.size() : sp + 1;
        std::string candidate = line.empty() ? word : line + " " + word;
        if (float(font.measure(candidate)) <= width) {
            line = std::move(candidate);
            continue;
        }
        if (!line.empty()) {
            out.push_back(line);
            line.clear();
        }
        // The word alone: break it where it overflows.
        while (!word.empty() && float(font.measure(word)) > width) {
            size_t cut = 0;
            for (size_t p = 0; p < word.size();) {
                size_t n = std::min(utf8Length(static_cast<unsigned char>(word[p])), word.size() - p);
                if (cut > 0 && float(font.measure(word.substr(0, p + n))) > width) break;
                p += n;
                cut = p;
            }
            out.push_back(word.substr(0, cut));
            word.erase(0, cut);
        }
        line = std::move(word);
    }
    out.push_back(line);
}

// The start of `line` that covers `room` pixels: whole characters measuring up to `room`, and the one
// that crosses it. Only that much is rendered of a line longer than the picture is wide.
std::string visiblePrefix(const Font& font, const std::string& line, long long room) {
    std::vector<size_t> ends;  // byte offset after each character
    for (size_t p = 0; p < line.size();) {
        p += std::min(utf8Length(static_cast<unsigned char>(line[p])), line.size() - p);
        ends.push_back(p);
    }
    if (room <= 0 || ends.empty()) return {};
    // The number of characters that still fit, found by halving.
    size_t lo = 0, hi = ends.size();
    while (lo < hi) {
        const size_t mid = (lo + hi + 1) / 2;
        if (font.measure(line.substr(0, ends[mid - 1])) <= room)
            lo = mid;
        else
            hi = mid - 1;
    }
    return line.substr(0, ends[std::min(lo, ends.size() - 1)]);
}

// The director's frame count, by which the atlas knows which pages were drawn from lately.
uint64_t currentFrame() {
    Director* director = Director::getInstanceIfAlive();
    return director ? director->getTotalFrames() : 0;
}

}  // namespace

Label::Label() = default;
Label::~Label() = default;

Label* Label::create() { return makeAutoreleased<Label>(); }

Label* Label::createWithTTF(const std::string& text, const std::string& fontName, float fontSize, Size dimensions,
                            TextHAlignment hAlign, TextVAlignment vAlign) {
    Label* label = create();
    if (!label) return nullptr;
    label->hAlign_ = hAlign;
    label->vAlign_ = vAlign;
    label->wrapWidth_ = std::max(0.0f, dimensions.width);
    label->boxHeight_ = std::max(0.0f, dimensions.height);
    label->text_ = text;
    label->setTTF(fontName, fontSize);
    return label;
}

bool Label::init() {
    if (!Node::init()) return false;
    setAnchorPoint({0.5f, 0.5f});
    return true;
}

void Label::setString(const std::string& utf8) {
    if (utf8 == text_) return;
    text_ = utf8;
    relayout();
}

void Label::setTTF(const std::string& fontName, float fontSize) {
    fontName_ = fontName;
    fontSize_ = fontSize;
    // Font::open takes 1 to 1000 pixels; rounding only what lies in between keeps huge sizes defined.
    const float pixels = std::isnan(fontSize) ? 1.0f : std::clamp(fontSize, 1.0f, 1000.0f);
    font_ = fontName.empty() ? nullptr : Font::open(fontName, int(std::lround(pixels)));
    relayout();
}

void Label::setDimensions(float width, float height) {
    width = std::max(0.0f, width);
    height = std::max(0.0f, height);
    if (width == wrapWidth_ && height == boxHeight_) return;
    wrapWidth_ = width;
    boxHeight_ = height;
    relayout();
}

void Label::setHorizontalAlignment(TextHAlignment a) {
    if (a == hAlign_) return;
    hAlign_ = a;
    markContentChanged();
    textureDirty_ = true;
}

void Label::setVerticalAlignment(TextVAlignment a) {
    if (a == vAlign_) return;
    vAlign_ = a;
    markContentChanged();
}

void Label::setTextColor(const Color4B& color) {
    if (color == textColor_) return;
    textColor_ = color;
    markContentChanged();
    // Without an outline the glyphs are rendered white and tinted while drawing.
    if (outlineWidth_ > 0) textureDirty_ = true;
}

void Label::enableOutline(const Color4B& color, int width) {
    width = std::max(0, width);
    if (width == outlineWidth_ && color == outlineColor_) return;
    outlineColor_ = color;
    outlineWidth_ = width;
    textureDirty_ = true;
    markContentChanged();
}

float Label::getLineHeight() const { return font_ ? float(font_->lineHeight()) : 0.0f; }

void Label::setContentSize(const Size& size) {
    // Layout files may set a size on a label: treat it as the box.
    setDimensions(size.width, size.height);
}

void Label::relayout() {
    markContentChanged();
    textureDirty_ = true;
    lines_.clear();
    lineWidths_.clear();
    textWidth_ = 0;
    if (font_ && !text_.empty()) {
        size_t start = 0;
        for (;;) {
            size_t nl = text_.find('\n', start);
            std::string para = text_.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
            if (!para.empty() && para.back() == '\r') para.pop_back();
            wrapParagraph(*font_, para, wrapWidth_, lines_);
            if (nl == std::string::npos) break;
            start = nl + 1;
        }
        for (const std::string& l : lines_) {
            lineWidths_.push_back(float(font_->measure(l)));
            textWidth_ = std::max(textWidth_, lineWidths_.back());
        }
    }
    const float textHeight = float(lines_.size()) * getLineHeight();
    Node::setContentSize(
        {wrapWidth_ > 0 ? wrapWidth_ : std::ceil(textWidth_), boxHeight_ > 0 ? boxHeight_ : textHeight});
}

void Label::setTextAtlasEnabled(bool on) { g_textAtlas = on; }
bool Label::isTextAtlasEnabled() { return g_textAtlas; }

void Label::renderTexture() {
    textureDirty_ = false;
    texture_ = nullptr;
    region_ = nullptr;  // first, so the new text may take the old one's place
    if (!font_ || lines_.empty()) return;
    ++renderCount_;
    const int o = outlineWidth_;
    const int lineH = font_->lineHeight();
    // The block the lines align in may be far wider than any picture: keep it as a float.
    const double blockW = std::ceil(std::max(double(getContentSize().width), double(textWidth_)));
    const double fullW = blockW + 2 * o, fullH = double(lines_.size()) * lineH + 2 * o;
    int width = int(std::min(fullW, double(kMaxPictureSide)));
    const int height = int(std::min({fullH, double(kMaxPictureSide), double(kMaxPicturePixels / std::max(1, width))}));
    width = int(std::min(double(width), double(kMaxPicturePixels / std::max(1, height))));
    if ((width < fullW || height < fullH) && !reportedCut_) {
        reportedCut_ = true;  // once per label: a text changing every frame would flood the log
        ENG_LOGW("label", "text \"%s\" would be a %.0f x %.0f picture; only its first %d x %d pixels are shown",
                 text_.substr(0, 32).c_str(), fullW, fullH, width, height);
    }
    Image image = Image::blank(width, height);
    const Color4B ink = o > 0 ? Color4B{textColor_.r, textColor_.g, textColor_.b, 255} : Color4B{255, 255, 255, 255};
    const Color4B ring{outlineColor_.r, outlineColor_.g, outlineColor_.b, outlineColor_.a};
    for (size_t i = 0; i < lines_.size(); ++i) {
        const long long y = (long long)i * lineH;
        if (y >= image.height) break;
        auto leftOf = [&](double inner) {
            if (hAlign_ == TextHAlignment::Center) return std::floor((blockW - inner) / 2);
            return hAlign_ == TextHAlignment::Right ? blockW - inner : 0.0;
        };
        double left = leftOf(lineWidths_[i]);
        if (left >= image.width) continue;
        // A line wider than the picture is rendered only as far as it shows.
        const long long room = image.width - (long long)left;
        std::optional<Image> line;
        if (lineWidths_[i] + 2 * o <= room) {
            line = font_->renderLine(lines_[i], ink, o, ring);
            if (line) left = leftOf(line->width - 2 * o);  // placed by what was drawn, as wide as measured
        } else {
            line = font_->renderLine(visiblePrefix(*font_, lines_[i], room), ink, o, ring);
        }
        if (!line || left >= image.width) continue;
        const int x = int(left);
        for (int ly = 0; ly < line->height; ++ly) {
            const long long ty = y + ly;
            if (ty >= image.height) break;
            for (int lx = 0; lx < line->width; ++lx) {
                const int tx = x + lx;
                if (tx < 0 || tx >= image.width) continue;
                const uint8_t* s = line->pixel(lx, ly);
                uint8_t* d = image.pixel(tx, int(ty));
                if (s[3] > d[3]) std::copy(s, s + 4, d);  // lines may overlap by a pixel; keep the stronger
            }
        }
    }
    image.bleedTransparentEdges();
    // In the shared atlas the labels of a screen batch with each other and with nothing changing
    // textures in between; text too large for a page keeps a texture of its own.
    if (g_textAtlas) region_ = TextureAtlas::text().add(image, currentFrame());
    if (!region_) texture_ = Texture2D::createWithImage(std::move(image), "label:" + text_.substr(0, 32));
}

Texture2D* Label::getTexture() {
    if (textureDirty_ || (region_ && region_->isEvicted())) renderTexture();
    return region_ ? region_->getTexture() : texture_.get();
}

Rect Label::getTextureRect() {
    if (textureDirty_ || (region_ && region_->isEvicted())) renderTexture();
    if (region_) return region_->getRect();
    if (texture_) return {0, 0, float(texture_->getPixelsWide()), float(texture_->getPixelsHigh())};
    return {};
}

bool Label::isInTextAtlas() {
    if (textureDirty_ || (region_ && region_->isEvicted())) renderTexture();
    return region_ != nullptr;
}

void Label::draw(Renderer& renderer, const AffineTransform& world, const DrawState& state) {
    Texture2D* texture = getTexture();
    if (!texture) return;
    const float o = float(outlineWidth_);
    const Rect inTexture = getTextureRect();
    if (region_) region_->markUsed(currentFrame());  // keeps its atlas page from being emptied
    const float w = inTexture.size.width, h = inTexture.size.height;
    const float textH = h - 2 * o;
    const float boxH = getContentSize().height;
    float y0 = boxH - textH;  // top aligned
    if (vAlign_ == TextVAlignment::Center) y0 = (boxH - textH) / 2;
    if (vAlign_ == TextVAlignment::Bottom) y0 = 0;
    const Color4B extra = outlineWidth_ > 0 ? Color4B{255, 255, 255, textColor_.a} : textColor_;
    const QuadUv uv = region_ ? region_->uv() : QuadUv{{0, 1}, {1, 1}, {0, 0}, {1, 0}};
    drawQuad(renderer, texture, world, {-o, y0 - o, w, h}, uv, vertexColor(state, extra));
}

}  // namespace eng
