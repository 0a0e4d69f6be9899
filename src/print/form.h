// The printed configuration form: a header, the framed tables of every
// group of parameters in words, the list of keys, the print date and a
// signature line, placed one below the other and broken into pages.
#pragma once

#include <string>

#include "model/device.h"
#include "print/layout.h"

namespace zavro::print {

// The identifier as printed: hexadecimal digits in three groups of four,
// padded with "0" on the right (12AB prints as 12AB-0000-0000; empty as
// 0000-0000-0000).
std::string PrintedIdent(const T_Command_DEVICE& device);

// Stores the printed form of the identifier back into the configuration, as
// the print command does before printing.
void StorePrintedIdent(T_Command_DEVICE& device);

// The title of the print job (Windows-1251).
std::string JobTitle(const T_Command_DEVICE& device);

// Width and heights of one placed section: the height the page-break test
// uses and the one y advances by.
struct SectionSize {
    int width = 0;
    int test = 0;
    int advance = 0;
};

// One part of the keys table as built for a position.
struct KeysPart {
    RTable table;
    int consumed = 0; // keys the part takes, from its first key on
};

class ConfigurationForm {
  public:
    // dateText: today's date in the system's short format (UTF-8).
    ConfigurationForm(FormLayout& layout, const T_Command_DEVICE& device, std::string dateText);

    // Paints the whole form on the job, from the top of its current page.
    void PaintConfigurationForm();

    // The sections in their order; each measures at (x, y) and draws only
    // when draw is set. Nothing is drawn and no page begun when measuring.
    SectionSize PaintHeader(int x, int y, bool draw);
    SectionSize PaintFileKey(int x, int y, bool draw);
    SectionSize PaintDevice(int x, int y, bool draw);     // with the SIM/balance table
    SectionSize PaintSignalling(int x, int y, bool draw); // with the general table
    SectionSize PaintSnmp(int x, int y, bool draw);
    SectionSize PaintShleifs(int x, int y, bool draw);
    SectionSize PaintRele(int x, int y, bool draw);
    SectionSize PaintSms(int x, int y, bool draw); // by keys, then the SMS table
    SectionSize PaintGsm(int x, int y, bool draw);
    SectionSize PaintIpUdp(int x, int y, bool draw); // with the sessions table
    SectionSize PaintGprs(int x, int y, bool draw);
    SectionSize PaintLocalNet(int x, int y, bool draw);
    SectionSize PaintEthernet(int x, int y, bool draw);
    SectionSize PaintRadio(int x, int y, bool draw);
    // The keys table in as many parts as the pages need; returns the y
    // below the last part.
    int PaintKeys(int y);
    // The date and the signature line, with their bottom on y (on a new
    // page when y lies below the usable area).
    void PaintFooter(int y);

    // The part of the keys table that starts at key first with at most
    // maxKeys keys. With stopAtBottom, the part ends when its rows reach the
    // usable height at y; the key that reached it is not consumed, though
    // its row stays in the table.
    KeysPart BuildKeysPart(int first, int maxKeys, int y, bool stopAtBottom) const;

  private:
    // Measures at y, begins a new page when the section does not fit,
    // draws, and returns the y below it.
    using Section = SectionSize (ConfigurationForm::*)(int, int, bool);
    int Place(Section section, int y, bool header = false);

    FormLayout& layout_;
    const T_Command_DEVICE& device_;
    std::string date_;
};

// Paints the form of the configuration on a canvas; returns the number of
// pages.
int PaintConfigurationForm(Canvas& canvas, const T_Command_DEVICE& device,
                           const std::string& dateText);

} // namespace zavro::print
