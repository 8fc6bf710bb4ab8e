// The report of a seven-bet ticket (1, 3, 8, 14, 20, 27, 31 with blue 9) against the fixture's
// draw, as the prize check's CLI and dialog show it.
#pragma once

#include <string>

inline const std::string SevenBetReport = "＝＝＝＝＝＝中奖情况＝＝＝＝＝＝\n"
                                          "  一等奖(500万)：\t1注\n"
                                          "  二等奖(???万)：\t0注\n"
                                          "  三等奖(3000)：\t6注\n"
                                          "  四等奖( 200)：\t0注\n"
                                          "  五等奖(  10)：\t0注\n"
                                          "  六等奖(   5)：\t0注\n"
                                          "快乐假日(3000)：\t0注\n"
                                          "＝＝＝＝＝＝统计数据＝＝＝＝＝＝\n"
                                          "共投：7注， 中奖：7注!";
