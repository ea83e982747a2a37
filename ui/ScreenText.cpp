/*
 * Passes text between QString and TCodePage as UTF-16, leaving errors to the code page.
 */
#include "ScreenText.h"

QString ToScreen(const MyParser::TCodePage& codePage, std::string_view bytes) {
    return QString::fromStdU16String(codePage.Decode(bytes));
}

std::string FromScreen(const MyParser::TCodePage& codePage, const QString& text) {
    return codePage.Encode(text.toStdU16String());
}
