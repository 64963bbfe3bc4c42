// Message tables: one entry a line, each line ended by CR LF; the entry
// number is the line number from 1. "#" starts the entry's sound path and
// "@" stands for a line break inside the text.
#include "bytes.h"

namespace forge {

std::string ToCrLf(std::string_view text)
{
    std::string out;
    out.reserve(text.size() + text.size() / 16);
    for (size_t i = 0; i < text.size(); i++) {
        char c = text[i];
        if (c == '\r') {
            out += "\r\n";
            if (i + 1 < text.size() && text[i + 1] == '\n')
                i++;
        } else if (c == '\n') {
            out += "\r\n";
        } else {
            out += c;
        }
    }
    return out;
}

bool WriteMessages(const std::vector<Message> &entries, int max_entries, std::string &out, std::string *error)
{
    out.clear();
    if (int(entries.size()) > max_entries) {
        SetError(error, std::to_string(entries.size()) + " messages (at most " + std::to_string(max_entries) + ")");
        return false;
    }
    for (size_t i = 0; i < entries.size(); i++) {
        const Message &m = entries[i];
        std::string    line;
        for (char c : m.text) {
            if (c == '\r' || c == '#' || c == '\0') {
                SetError(error, "message " + std::to_string(i + 1) + ": the text cannot hold a '" +
                                    (c == '#' ? std::string("#") : std::string("control")) + "' character");
                return false;
            }
            line += c == '\n' ? '@' : c;
        }
        if (!m.sound.empty()) {
            for (char c : m.sound)
                if (c == '\r' || c == '\n' || c == '\0') {
                    SetError(error, "message " + std::to_string(i + 1) + ": line break in the sound path");
                    return false;
                }
            line += '#';
            line += m.sound;
        }
        out += line;
        out += "\r\n";
    }
    return true;
}

bool MessagesFromText(std::string_view text, int max_entries, std::string &out, std::string *error)
{
    out = ToCrLf(text);
    // A last line without a line end would not be read by the game.
    if (!out.empty() && out.back() != '\n')
        out += "\r\n";
    size_t lines = 0;
    for (size_t i = 0; i < out.size(); i++) {
        if (out[i] == '\0') {
            SetError(error, "line " + std::to_string(lines + 1) + ": NUL byte in a message table");
            return false;
        }
        if (out[i] == '\n')
            lines++;
    }
    if (lines > size_t(max_entries)) {
        SetError(error, std::to_string(lines) + " messages (at most " + std::to_string(max_entries) + ")");
        return false;
    }
    return true;
}

}  // namespace forge
