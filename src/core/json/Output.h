// The output of object-syntax documents in JSON or text mode.
#pragma once

#include <string>

#include "core/Types.h"
#include "core/json/Elements.h"

namespace json {
class Writer;
class JWriter;
class LWriter;
class UnknownWriter;
} // namespace json

// Output mode of object-syntax documents.
enum : u32 { OUTPUT_MODE_JSON = 1, OUTPUT_MODE_TEXT = 2 };

void setOutputMode(u32 mode);
u32 getOutputMode();
// Lines per page of object-syntax output; 0 for no paging.
void setObjectPageLength(u32 lines);
u32 getObjectPageLength();

// Creates the writers and the dispatcher's shared containers (once) and registers the writers.
void initWriters();
void registerWriters(json::JWriter* jsonWriter, json::LWriter* textWriter, json::UnknownWriter* silentWriter);
// The writer of the output mode: JSON for 1, text for 2, the silent one otherwise; null until registered.
json::Writer* currentWriter();

// Renders one document with the current writer and prints it.
void writeElement(const json::Object& document);
// Prints the output text: paged, inside the JSON frame (mode 1), or followed by a newline.
void emitOutput();

// The text of the document being written.
std::string& outputText();
// Formats printf-style and appends; returns the formatted length.
int appendOutput(const char* format, ...) __attribute__((format(printf, 1, 2)));
// The same; the writer is not read.
int appendOutput(json::Writer* writer, const char* format, ...) __attribute__((format(printf, 2, 3)));
void appendChar(char c);
void appendRepeat(char c, u32 count);
// Appends the text unchanged; returns its length.
int appendText(const char* text);

// The JSON frame {"Controllers":[ ... ]} of one run. The controller loop sets the number of documents
// it expects (both jsonDocumentCount and jsonDocumentsLeft); the emitter counts documents down.
void setJsonDocumentCount(u32 count);
u32 getJsonDocumentCount();
u32 getJsonDocumentsLeft();
// Ends the frame when documents were written into it and it is still open; safe to call again.
void closeJsonFrame();

// The dispatcher's "Detailed Status" rows, "Response Data" object and array; null before initWriters.
json::Array* sharedDetailedStatus();
json::Object* sharedResponseData();
json::Array* sharedResponseArray();

// Switches of the console printer's output mode.
void disableConsoleOutput();
void disableFileCopy();
void enableFileCopy();
