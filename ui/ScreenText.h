#pragma once

// Language data is bytes in its set's code page; the screen shows text. These two
// are the only crossings between them.

#include "MyParser.h"

#include <QString>

#include <string_view>

// bytes as text of code page; bytes that are no character of it show as U+FFFD.
QString ToScreen(const MyParser::TCodePage& codePage, std::string_view bytes);
// text as bytes of code page. Throws MyParser::EEncodingError for the first
// character that the code page cannot hold.
std::string FromScreen(const MyParser::TCodePage& codePage, const QString& text);
