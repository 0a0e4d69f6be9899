// A small writer of JSON for the commands' --json output: UTF-8, two-space
// indentation, one value per run. Keys and structure are the caller's; the
// writer places commas and escapes strings.
#pragma once

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace zavro::cli {

class JsonWriter {
  public:
    explicit JsonWriter(std::ostream& out) : out_(out) {}
    // Ends the output with a line end once the outermost value is closed.
    ~JsonWriter();

    void BeginObject();
    void EndObject();
    void BeginArray();
    void EndArray();
    // The key of the next member of the open object.
    void Key(std::string_view key);

    void String(std::string_view utf8);
    void Number(long long n);
    void Bool(bool b);
    void Null();

    // Members in one call: Key followed by the value.
    void Field(std::string_view key, std::string_view utf8) { Key(key), String(utf8); }
    void Field(std::string_view key, const char* utf8) { Key(key), String(utf8); }
    void Field(std::string_view key, const std::string& utf8) { Key(key), String(utf8); }
    void Field(std::string_view key, long long n) { Key(key), Number(n); }
    void Field(std::string_view key, int n) { Key(key), Number(n); }
    void Field(std::string_view key, bool b) { Key(key), Bool(b); }

  private:
    void BeforeValue();
    void Open(char bracket);
    void Close(char bracket);
    void NewLine();
    void Quoted(std::string_view utf8);

    std::ostream& out_;
    // Per open object or array: whether it has a member yet.
    std::vector<bool> filled_;
    bool afterKey_ = false;
    bool done_ = false;
};

// Bytes from the file system (names) as JSON text: valid UTF-8 as it is,
// anything else read as Windows-1251, the code page of the panels' files.
std::string FileNameText(std::string_view bytes);

} // namespace zavro::cli
