// A streaming XML reader over expat: start tags with their attributes, end tags and element text.
// Used for sprite-sheet property lists and the promotion catalogue.
//
// Text arrives once per run of character data between two tags (expat's pieces are joined), with
// entities resolved; text made only of white space is not reported. External entities are never
// loaded.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace eng {

class SaxDelegate {
public:
    using Attributes = std::vector<std::pair<std::string, std::string>>;
    virtual ~SaxDelegate() = default;
    virtual void startElement(const std::string& name, const Attributes& attributes) {}
    virtual void endElement(const std::string& name) {}
    /// Text inside the element opened last (before its next child tag or its end tag).
    virtual void textHandler(const std::string& text) {}
};

class SaxParser {
public:
    explicit SaxParser(SaxDelegate& delegate) : delegate_(delegate) {}

    /// Parses a whole document. False on malformed XML; error() and errorLine() then say where.
    /// Callbacks made before the error stand.
    bool parse(std::string_view xml);
    /// Reads the file (bare name through FileUtils, or a path) and parses it.
    bool parseFile(const std::string& nameOrPath);

    const std::string& error() const { return error_; }
    /// 1-based line of the error, 0 when there was none.
    int errorLine() const { return errorLine_; }

    /// The value of attribute `name`, or empty.
    static std::string attribute(const SaxDelegate::Attributes& attributes, std::string_view name);

private:
    SaxDelegate& delegate_;
    std::string error_;
    int errorLine_ = 0;
};

}  // namespace eng
