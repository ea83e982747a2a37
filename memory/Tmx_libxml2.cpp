/*
 * Writes translation pairs as TMX with libxml2's text writer and reads them back with its
 * streaming reader. The writer's constructor opens a part file and writes the header, Write
 * appends one unit a call, and Finish closes the document and renames the part file to the target,
 * so they must run in that order. ReadTmx goes through a file node by node, gathers each unit in a
 * TUnit and turns it into pairs at its end tag. Both directions share the prop names that carry a
 * pair's origin.
 */
#include "Tmx.h"

#include <libxml/xmlreader.h>
#include <libxml/xmlwriter.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <optional>

namespace Memory {

namespace {

// The type attributes of the props that hold an origin. ReadTmx compares them as whole strings, so
// renaming one would lose that part of the origin in files already exported.
constexpr const char* FolderProp = "x-verbilo-folder";
constexpr const char* FileProp = "x-verbilo-file";
constexpr const char* WordProp = "x-verbilo-word";

const xmlChar* X(const char* text) {
    return reinterpret_cast<const xmlChar*>(text);
}

std::string Str(const xmlChar* text) {
    // libxml2 gives null for an attribute that is not there; callers test for the empty string
    // instead.
    return text ? reinterpret_cast<const char*>(text) : "";
}

// "20270101T020304Z", the TMX form of a time.
std::string TmxTime(std::int64_t seconds) {
    const std::time_t time = static_cast<std::time_t>(seconds);
    std::tm utc{};
    gmtime_r(&time, &utc);
    char text[20];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
    return text;
}

// Reads back what TmxTime writes; a text of another length, or one whose six numbers cannot be
// read, gives 0, the value a TPair has without a time. A tm counts years from 1900 and months from
// 0, so "20270101T020304Z" becomes tm_year 127 and tm_mon 0.
std::int64_t ParseTmxTime(const std::string& text) {
    std::tm utc{};
    if (text.size() != 16 ||
        std::sscanf(text.c_str(), "%4d%2d%2dT%2d%2d%2dZ", &utc.tm_year, &utc.tm_mon, &utc.tm_mday,
                    &utc.tm_hour, &utc.tm_min, &utc.tm_sec) != 6) {
        return 0;
    }
    utc.tm_year -= 1900;
    utc.tm_mon -= 1;
    return static_cast<std::int64_t>(timegm(&utc));
}

// The language part of a tag: "en" of "en-US".
std::string Primary(const std::string& language) {
    return NormalLanguage(language.substr(0, language.find_first_of("-_")));
}

} // namespace

bool TmxAvailable() {
    return true;
}

// A Writer that is not null means an export still open. The destructor then frees it, which closes
// the file, before removing the part file; Finish sets Writer to null so that neither happens
// after it.
struct TTmxWriter::TImpl {
    std::string Part;
    xmlTextWriterPtr Writer = nullptr;
    ~TImpl() {
        if (Writer) {
            xmlFreeTextWriter(Writer);
            std::error_code ec;
            std::filesystem::remove(Part, ec);
        }
    }
};

TTmxWriter::TTmxWriter(std::string path)
    : path_(std::move(path)), impl_(std::make_unique<TImpl>()) {
    // In the target's own folder, so that the rename in Finish stays within one directory.
    impl_->Part = path_ + ".verbilo-part";
    impl_->Writer = xmlNewTextWriterFilename(impl_->Part.c_str(), 0);
    if (!impl_->Writer) {
        throw ETmxError("The TMX file \"" + path_ +
                        "\" cannot be written: " + std::strerror(errno));
    }
    xmlTextWriterPtr w = impl_->Writer;
    xmlTextWriterSetIndent(w, 1);
    xmlTextWriterStartDocument(w, "1.0", "UTF-8", nullptr);
    xmlTextWriterStartElement(w, X("tmx"));
    xmlTextWriterWriteAttribute(w, X("version"), X("1.4"));
    xmlTextWriterStartElement(w, X("header"));
    // The srclang must match the language Write gives the English variant, since ReadTmx finds the
    // source variant through it.
    for (const auto& [name, value] : {std::pair{"creationtool", "Verbilo"},
                                      {"creationtoolversion", VERBILO_VERSION},
                                      {"datatype", "plaintext"},
                                      {"segtype", "sentence"},
                                      {"adminlang", "en"},
                                      {"srclang", "en"},
                                      {"o-tmf", "Verbilo"}}) {
        xmlTextWriterWriteAttribute(w, X(name), X(value));
    }
    xmlTextWriterEndElement(w);
    if (xmlTextWriterStartElement(w, X("body")) < 0) {
        // impl_ is complete by now, so its destructor runs although this constructor throws, and
        // clears up the part file.
        throw ETmxError("The TMX file \"" + path_ + "\" cannot be written");
    }
}

TTmxWriter::~TTmxWriter() = default;

bool TTmxWriter::Write(const TPair& pair) {
    const auto xmlCannotHold = [](const std::string& text) {
        return std::any_of(text.begin(), text.end(), [](char c) {
            // The cast matters where char is signed: a UTF-8 byte such as 0xC3 would otherwise be
            // negative and count as a control character.
            return static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\n' && c != '\r';
        });
    };
    // These texts are checked before the first element is started, so a refused pair leaves no
    // half-written unit.
    for (const std::string* text : {&pair.English, &pair.Translation, &pair.Origin.Folder,
                                    &pair.Origin.File, &pair.Origin.Word}) {
        if (xmlCannotHold(*text)) {
            return false;
        }
    }
    xmlTextWriterPtr w = impl_->Writer;
    const auto element = [w](const char* name, const char* attribute, const std::string& value,
                             const std::string& text) {
        xmlTextWriterStartElement(w, X(name));
        xmlTextWriterWriteAttribute(w, X(attribute), X(value.c_str()));
        xmlTextWriterWriteString(w, X(text.c_str()));
        xmlTextWriterEndElement(w);
    };
    const auto variant = [&](const std::string& language, const std::string& text) {
        xmlTextWriterStartElement(w, X("tuv"));
        xmlTextWriterWriteAttribute(w, X("xml:lang"), X(language.c_str()));
        xmlTextWriterStartElement(w, X("seg"));
        xmlTextWriterWriteString(w, X(text.c_str()));
        xmlTextWriterEndElement(w);
        xmlTextWriterEndElement(w);
    };
    xmlTextWriterStartElement(w, X("tu"));
    const std::string time = TmxTime(pair.Time);
    xmlTextWriterWriteAttribute(w, X("creationdate"), X(time.c_str()));
    element("prop", "type", FolderProp, pair.Origin.Folder);
    element("prop", "type", FileProp, pair.Origin.File);
    element("prop", "type", WordProp, pair.Origin.Word);
    variant("en", pair.English);
    variant(pair.Language, pair.Translation);
    if (xmlTextWriterEndElement(w) < 0) {
        throw ETmxError("The TMX file \"" + path_ + "\" cannot be written");
    }
    return true;
}

// Ending the document closes the body and tmx elements still open. Freeing the writer flushes and
// closes the file, so it must come before the rename. Call this once, after the last Write, which
// needs the Writer that is set to null here.
void TTmxWriter::Finish() {
    const bool written = xmlTextWriterEndDocument(impl_->Writer) >= 0;
    xmlFreeTextWriter(impl_->Writer);
    impl_->Writer = nullptr;
    std::error_code ec;
    if (written) {
        std::filesystem::rename(impl_->Part, path_, ec);
    }
    if (!written || ec) {
        std::filesystem::remove(impl_->Part, ec);
        throw ETmxError("The TMX file \"" + path_ + "\" cannot be written" +
                        (written ? ": " + ec.message() : std::string()));
    }
}

namespace {

// The first fault the parser reports, with its line.
struct TParseFault {
    std::optional<std::string> Message;
    int Line = 0;
};

void KeepFirstFault(void* context, const xmlError* error) {
    auto* fault = static_cast<TParseFault*>(context);
    // Later errors are often consequences of the first, so they are dropped, as are warnings,
    // which rank below XML_ERR_ERROR.
    if (!fault->Message && error && error->level >= XML_ERR_ERROR) {
        std::string message = error->message ? error->message : "not well-formed";
        while (!message.empty() && (message.back() == '\n' || message.back() == ' ')) {
            message.pop_back();
        }
        fault->Message = message;
        fault->Line = error->line;
    }
}

// One translation unit while it is read.
struct TUnit {
    std::int64_t Time = 0;
    std::string SourceLanguage;
    TOrigin Origin;
    std::vector<std::pair<std::string, std::string>> Variants; // language, text
};

} // namespace

// Works as a state machine over the reader's nodes: unit is set between the tags of a tu, and
// inProp or inSeg while text is to be collected. The pairs are returned after the whole file has
// been read without a fault, so a broken file gives none of them.
std::vector<TPair> ReadTmx(const std::string& path) {
    // No network and no external entities: a TMX file is data.
    xmlTextReaderPtr reader = xmlReaderForFile(path.c_str(), nullptr, XML_PARSE_NONET);
    if (!reader) {
        throw ETmxError("The TMX file \"" + path + "\" cannot be read: " + std::strerror(errno));
    }
    std::unique_ptr<xmlTextReader, void (*)(xmlTextReaderPtr)> owner(reader, xmlFreeTextReader);
    TParseFault fault;
    xmlTextReaderSetStructuredErrorHandler(
        reader, [](void* context, xmlErrorPtr error) { KeepFirstFault(context, error); }, &fault);

    std::vector<TPair> pairs;
    std::string headerSource = "en";
    bool sawTmx = false;
    std::optional<TUnit> unit;
    std::string propType, text, variantLanguage;
    bool inProp = false, inSeg = false;
    int segDepth = 0;
    int result;
    // 1 is a node read, 0 the end of the document and -1 an error, which is dealt with after the
    // loop.
    while ((result = xmlTextReaderRead(reader)) == 1) {
        const int type = xmlTextReaderNodeType(reader);
        const std::string name = Str(xmlTextReaderConstLocalName(reader));
        const auto attribute = [&](const char* attr) {
            xmlChar* value = xmlTextReaderGetAttribute(reader, X(attr));
            std::string s = Str(value);
            xmlFree(value);
            return s;
        };
        if (type == XML_READER_TYPE_ELEMENT) {
            if (inSeg) {
                continue; // inline markup: its text is part of the segment
            }
            if (name == "tmx" && xmlTextReaderDepth(reader) == 0) {
                sawTmx = true;
            } else if (name == "header") {
                if (std::string source = attribute("srclang");
                    !source.empty() && source != "*all*") {
                    headerSource = source;
                }
            } else if (name == "tu") {
                unit.emplace();
                const std::string changed = attribute("changedate");
                unit->Time = ParseTmxTime(changed.empty() ? attribute("creationdate") : changed);
                unit->SourceLanguage = attribute("srclang");
                if (unit->SourceLanguage.empty() || unit->SourceLanguage == "*all*") {
                    unit->SourceLanguage = headerSource;
                }
            } else if (name == "prop" && unit) {
                propType = attribute("type");
                text.clear();
                // An empty element has no end node to clear inProp, so setting it here would
                // collect text that belongs to later elements.
                inProp = !xmlTextReaderIsEmptyElement(reader);
            } else if (name == "tuv" && unit) {
                // The xml:lang in force here, which may be inherited from an enclosing element.
                variantLanguage = Str(xmlTextReaderConstXmlLang(reader));
                if (variantLanguage.empty()) {
                    variantLanguage = attribute("lang"); // TMX 1.1
                }
            } else if (name == "seg" && unit) {
                text.clear();
                // No end node will follow, so the empty variant is stored now.
                if (xmlTextReaderIsEmptyElement(reader)) {
                    unit->Variants.emplace_back(variantLanguage, "");
                } else {
                    inSeg = true;
                    segDepth = xmlTextReaderDepth(reader);
                }
            }
        } else if (type == XML_READER_TYPE_TEXT || type == XML_READER_TYPE_CDATA ||
                   type == XML_READER_TYPE_SIGNIFICANT_WHITESPACE ||
                   type == XML_READER_TYPE_WHITESPACE) {
            if (inSeg || inProp) {
                text += Str(xmlTextReaderConstValue(reader));
            }
        } else if (type == XML_READER_TYPE_END_ELEMENT) {
            // The depth tells the segment's own end from that of an inner element with the same
            // name. Text inside inline elements has been joined in: "Press ", "%s" and " now"
            // arrive as "Press %s now".
            if (inSeg && name == "seg" && xmlTextReaderDepth(reader) == segDepth) {
                inSeg = false;
                unit->Variants.emplace_back(variantLanguage, text);
            } else if (inProp && name == "prop") {
                inProp = false;
                if (propType == FolderProp) {
                    unit->Origin.Folder = text;
                } else if (propType == FileProp) {
                    unit->Origin.File = text;
                } else if (propType == WordProp) {
                    unit->Origin.Word = text;
                }
            } else if (name == "tu" && unit && !inSeg) {
                const std::string source = Primary(unit->SourceLanguage);
                // The first variant with the source's primary language is taken, so a source of
                // "en-US" also finds "en-GB"; a unit without one gives no pairs.
                const auto english = std::find_if(
                    unit->Variants.begin(), unit->Variants.end(),
                    [&](const auto& variant) { return Primary(variant.first) == source; });
                if (english != unit->Variants.end()) {
                    if (unit->Origin == TOrigin{}) {
                        unit->Origin.Folder = path;
                    }
                    for (const auto& [language, translation] : unit->Variants) {
                        // A unit with en, fr, de and an empty es gives two pairs, en with fr and
                        // en with de. A second English variant, such as en-GB, does not count as a
                        // translation.
                        if (Primary(language) != source && !translation.empty()) {
                            pairs.push_back({english->second, translation,
                                             NormalLanguage(language), unit->Origin, unit->Time});
                        }
                    }
                }
                unit.reset();
            }
        }
    }
    // The fault is checked beside the result because an error can be reported even when reading
    // reaches the end.
    if (result < 0 || fault.Message) {
        const int line = fault.Message ? fault.Line : xmlTextReaderGetParserLineNumber(reader);
        throw ETmxError("The TMX file \"" + path + "\" is not well-formed: line " +
                        std::to_string(line) + ": " + fault.Message.value_or("not well-formed"));
    }
    if (!sawTmx) {
        throw ETmxError("The TMX file \"" + path + "\" is no TMX: its root element is not <tmx>");
    }
    return pairs;
}

} // namespace Memory
