// The SAX parser's expat binding; the only file that includes expat.
#include "engine/net/SaxParser.h"

#include <expat.h>

#include <climits>

#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"

namespace eng {
namespace {

struct ParseState {
    SaxDelegate* delegate;
    std::string text;
    SaxDelegate::Attributes attributes;
};

void flushText(ParseState& s) {
    if (s.text.empty()) return;
    if (s.text.find_first_not_of(" \t\r\n") != std::string::npos) s.delegate->textHandler(s.text);
    s.text.clear();
}

void XMLCALL onStart(void* user, const XML_Char* name, const XML_Char** atts) {
    auto& s = *static_cast<ParseState*>(user);
    flushText(s);
    s.attributes.clear();
    for (int i = 0; atts && atts[i]; i += 2) s.attributes.emplace_back(atts[i], atts[i + 1] ? atts[i + 1] : "");
    s.delegate->startElement(name, s.attributes);
}

void XMLCALL onEnd(void* user, const XML_Char* name) {
    auto& s = *static_cast<ParseState*>(user);
    flushText(s);
    s.delegate->endElement(name);
}

void XMLCALL onText(void* user, const XML_Char* text, int len) {
    static_cast<ParseState*>(user)->text.append(text, size_t(len));
}

}  // namespace

bool SaxParser::parse(std::string_view xml) {
    error_.clear();
    errorLine_ = 0;
    XML_Parser parser = XML_ParserCreate("UTF-8");
    if (!parser) {
        error_ = "out of memory";
        return false;
    }
    ParseState state{&delegate_, {}, {}};
    XML_SetUserData(parser, &state);
    XML_SetElementHandler(parser, onStart, onEnd);
    XML_SetCharacterDataHandler(parser, onText);
    XML_SetParamEntityParsing(parser, XML_PARAM_ENTITY_PARSING_NEVER);

    bool ok = true;
    // expat takes int lengths: feed big documents in pieces.
    constexpr size_t kChunk = size_t(1) << 30;
    size_t pos = 0;
    do {
        size_t n = std::min(kChunk, xml.size() - pos);
        bool last = pos + n >= xml.size();
        if (XML_Parse(parser, xml.data() + pos, int(n), last ? 1 : 0) == XML_STATUS_ERROR) {
            error_ = XML_ErrorString(XML_GetErrorCode(parser));
            errorLine_ = int(XML_GetCurrentLineNumber(parser));
            if (errorLine_ <= 0) errorLine_ = 1;
            ok = false;
            break;
        }
        pos += n;
    } while (pos < xml.size());
    XML_ParserFree(parser);
    return ok;
}

bool SaxParser::parseFile(const std::string& nameOrPath) {
    auto data = FileUtils::getInstance().getDataFromFile(nameOrPath);
    if (!data) {
        error_ = "cannot read " + nameOrPath;
        errorLine_ = 0;
        return false;
    }
    return parse(*data);
}

std::string SaxParser::attribute(const SaxDelegate::Attributes& attributes, std::string_view name) {
    for (const auto& [k, v] : attributes)
        if (k == name) return v;
    return {};
}

}  // namespace eng
