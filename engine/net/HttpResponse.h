// What one HTTP request came back with, handed to its callback on the main thread.
#pragma once

#include <string>

namespace eng {

struct HttpResponse {
    /// True only for a complete answer with a 2xx status.
    bool succeeded = false;
    /// The final HTTP status (after redirects); 0 when no HTTP answer arrived (refused, timed out).
    int statusCode = 0;
    /// Body bytes, binary-safe. Kept for non-2xx answers (the server's error page); empty when the
    /// transfer itself failed (a cut-off or oversized body is never handed out half-read).
    std::string body;
    /// Empty on success; else curl's message ("Connection refused", "Operation timed out ...") or
    /// "HTTP 404" and the like.
    std::string error;
    /// The request's tag, unchanged.
    std::string tag;
    /// The URL as requested (not the one redirects ended on).
    std::string url;
};

}  // namespace eng
