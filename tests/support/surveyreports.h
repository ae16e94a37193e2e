#pragma once

#include <QByteArray>

// Reports as survey programs write them, each with its totals worked out by hand.
namespace SurveyReports {

// A French program's, in UTF-8: decimal commas, thousands grouped by a blank, a no-break space and
// a narrow no-break space, at the column ends 17 and 29; cut 1 112,14 + 2 045,60 + 12 300,06 =
// 15 457,80, fill 3 004,55 + 987,25 = 3 991,80.
inline const QByteArray French = "Profondeur (m)        D\xc3\xa9"
                                 "blai (m\xc2\xb3)  Remblai (m\xc2\xb3)\r\n"
                                 " 0,00 >   2,50       1 112,14\r\n"
                                 " 2,50 >   5,00                3\xc2\xa0"
                                 "004,55\r\n"
                                 " 5,00 >   7,50       2\xc2\xa0"
                                 "045,60\r\n"
                                 " 7,50 >  10,00                  987,25\r\n"
                                 "10,00 >  12,50      12\xe2\x80\xaf"
                                 "300,06\r\n";

// A German program's, in Windows-1252 with "m³" in its header, at the column ends 12 and 30: cut
// 366,07 + 1.161,99 = 1 528,06, fill 32,75.
inline const QByteArray German = "Tiefe von - bis   Abtrag m\xb3   Auftrag m\xb3\r\n"
                                 "0,00 > 0,50                        32,75\r\n"
                                 "0,50 > 2,00       366,07\r\n"
                                 "2,00 > 2,50       1.161,99\r\n";

} // namespace SurveyReports
