// Capability negotiation and the image layout through the source manager:
// every capability's answers and round trips, and containers an
// application gets wrong.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <string>

#include "session_fixture.h"

namespace {

using mfp::twain::TakeMessageBoxes;

// Drives the source through the source manager in an open session and compares its answers,
// rendered as short text, with literal strings. One table-driven test walks a single session
// through a long list of capability calls, where each step starts from the state the steps before
// it left. Further tests send hand-built container bytes, unknown capabilities and refused
// messages, and check the return code, the condition code and whether a message box came up. The
// image layout tests build on the same helper and follow one frame through changes of unit,
// resolution and paper size.
class Negotiation : public mfp::test::OpenSession {
 protected:
  // Gives only the text of the answer and drops the return code, so a caller that cares about
  // success has to look at the result of Capability itself.
  std::string Answer(TW_UINT16 cap, TW_UINT16 msg) { return dsm_.Capability(cap, msg).Text(); }
};

constexpr TW_UINT16 GET = MSG_GET, CUR = MSG_GETCURRENT, DEF = MSG_GETDEFAULT, SET = MSG_SET, RESET = MSG_RESET;
// Return codes say only whether a call worked; the reason comes from Condition(), which the steps
// list separately, with 0 for success.
constexpr TW_UINT16 OK = TWRC_SUCCESS, FAIL = TWRC_FAILURE;
constexpr TW_UINT16 BAD = TWCC_BADVALUE, PROTO = TWCC_BADPROTOCOL;

// One call in a session. For SET the answer is that of MSG_GETCURRENT
// after it; otherwise the call's own answer (nullptr: not looked at).
struct Step {
  TW_UINT16 cap, msg;
  // Item type and raw 32-bit item, sent only when msg is SET; the other messages leave both at 0.
  TW_UINT16 type;
  TW_UINT32 item;
  TW_UINT16 rc, condition;
  // An empty string is still compared and means an answer without text, as for a refused RESET;
  // only nullptr skips the comparison.
  const char* answer;
};

// A whole number as the raw item of a TWTY_FIX32 value: the signed whole part sits in the low 16
// bits, the fraction in the high 16. The cast keeps a negative number out of the fraction: -1000
// becomes 0x0000FC18, where plain sign extension would give 0xFFFFFC18 and a fraction of 65535. By
// the same layout 0x80000001 is 1 plus 32768/65536, or 1.5.
constexpr TW_UINT32 F(int whole) { return static_cast<TW_UINT16>(whole); }

// A fresh root: B/W at 300 dpi, Letter in inches, the simulator's 600 dpi
// and 850 x 1400 bed.
const Step kSteps[] = {
    {CAP_XFERCOUNT, GET, 0, 0, OK, 0, "OV I16 -1"},
    {CAP_XFERCOUNT, SET, TWTY_INT16, 1, OK, 0, "OV I16 1"},
    {CAP_XFERCOUNT, SET, TWTY_INT16, 5, OK, 0, "OV I16 -1"},
    {CAP_XFERCOUNT, SET, TWTY_INT16, 1, OK, 0, nullptr},
    {CAP_XFERCOUNT, DEF, 0, 0, OK, 0, "OV I16 -1"},
    {CAP_XFERCOUNT, SET, TWTY_INT16, static_cast<TW_UINT16>(-2), FAIL, BAD, "OV I16 1"},
    {CAP_XFERCOUNT, RESET, 0, 0, OK, 0, "OV I16 -1"},
    {CAP_XFERCOUNT, CUR, 0, 0, OK, 0, "OV I16 -1"},

    {CAP_SUPPORTEDCAPS, GET, 0, 0, OK, 0,
     "AR U16 {1,4101,4107,4111,4110,256,257,258,259,4353,4355,4369,4370,4376,4377,4380,4383,4384,4386,4388,4389,"
     "4364,4366,4382,4098,4099,4103,4104,4395}"},
    {CAP_SUPPORTEDCAPS, SET, TWTY_UINT16, 1, FAIL, PROTO, nullptr},
    {CAP_SUPPORTEDCAPS, RESET, 0, 0, FAIL, PROTO, ""},

    {CAP_INDICATORS, GET, 0, 0, OK, 0, "OV B 1"},
    {CAP_INDICATORS, SET, TWTY_BOOL, 0, OK, 0, "OV B 0"},
    {CAP_INDICATORS, SET, TWTY_BOOL, 2, FAIL, BAD, "OV B 0"},
    {CAP_INDICATORS, DEF, 0, 0, OK, 0, "OV B 1"},
    {CAP_INDICATORS, RESET, 0, 0, OK, 0, "OV B 1"},
    {CAP_DEVICEONLINE, GET, 0, 0, OK, 0, "OV B 1"},
    {CAP_DEVICEONLINE, SET, TWTY_BOOL, 1, FAIL, PROTO, nullptr},
    {CAP_UICONTROLLABLE, CUR, 0, 0, OK, 0, "OV B 1"},
    {CAP_UICONTROLLABLE, RESET, 0, 0, FAIL, PROTO, ""},
    {CAP_FEEDERENABLED, GET, 0, 0, OK, 0, "OV B 1"},
    {CAP_FEEDERLOADED, DEF, 0, 0, OK, 0, "OV B 0"},
    {CAP_AUTOFEED, GET, 0, 0, OK, 0, "OV B 0"},
    {CAP_CLEARPAGE, GET, 0, 0, OK, 0, "OV B 0"},
    {CAP_CLEARPAGE, SET, TWTY_BOOL, 0, FAIL, PROTO, nullptr},

    {ICAP_COMPRESSION, GET, 0, 0, OK, 0, "OV U16 0"},
    {ICAP_COMPRESSION, SET, TWTY_UINT16, 0, OK, 0, "OV U16 0"},
    {ICAP_COMPRESSION, SET, TWTY_UINT16, 1, FAIL, BAD, nullptr},
    {ICAP_COMPRESSION, RESET, 0, 0, OK, 0, "OV U16 0"},

    {ICAP_PIXELTYPE, GET, 0, 0, OK, 0, "EN U16 {0,1,2} cur 0 def 0"},
    {ICAP_PIXELTYPE, CUR, 0, 0, OK, 0, "OV U16 0"},
    {ICAP_PIXELTYPE, DEF, 0, 0, OK, 0, "OV U16 0"},
    {ICAP_PIXELTYPE, SET, TWTY_UINT16, TWPT_RGB, OK, 0, "OV U16 2"},
    {ICAP_PIXELTYPE, GET, 0, 0, OK, 0, "EN U16 {0,1,2} cur 2 def 0"},
    {ICAP_BITDEPTH, CUR, 0, 0, OK, 0, "OV U16 24"},
    {ICAP_BITDEPTH, GET, 0, 0, OK, 0, "EN U16 {1,8,24} cur 2 def 0"},
    {ICAP_PIXELTYPE, SET, TWTY_UINT16, TWPT_GRAY, OK, 0, "OV U16 1"},
    {ICAP_BITDEPTH, CUR, 0, 0, OK, 0, "OV U16 8"},
    {ICAP_PIXELTYPE, SET, TWTY_UINT16, 3, FAIL, BAD, "OV U16 1"},
    {ICAP_PIXELTYPE, RESET, 0, 0, OK, 0, "EN U16 {0,1,2} cur 0 def 0"},
    {ICAP_PIXELTYPE, CUR, 0, 0, OK, 0, "OV U16 0"},
    {ICAP_BITDEPTH, CUR, 0, 0, OK, 0, "OV U16 1"},
    {ICAP_BITDEPTH, SET, TWTY_UINT16, 8, OK, 0, "OV U16 1"},
    {ICAP_BITDEPTH, SET, TWTY_UINT16, 4, FAIL, BAD, nullptr},
    {ICAP_BITDEPTH, DEF, 0, 0, OK, 0, "OV U16 1"},
    {ICAP_BITDEPTH, RESET, 0, 0, OK, 0, "EN U16 {1,8,24} cur 0 def 0"},

    {ICAP_UNITS, GET, 0, 0, OK, 0, "EN U16 {0,1,5} cur 0 def 0"},
    {ICAP_UNITS, SET, TWTY_UINT16, TWUN_CENTIMETERS, OK, 0, "OV U16 1"},
    {ICAP_UNITS, SET, TWTY_UINT16, TWUN_PIXELS, OK, 0, "OV U16 5"},
    {ICAP_UNITS, GET, 0, 0, OK, 0, "EN U16 {0,1,5} cur 2 def 0"},
    {ICAP_UNITS, SET, TWTY_UINT16, TWUN_PICAS, FAIL, BAD, "OV U16 5"},
    {ICAP_UNITS, DEF, 0, 0, OK, 0, "OV U16 0"},
    {ICAP_UNITS, RESET, 0, 0, OK, 0, "EN U16 {0,1,5} cur 0 def 0"},

    {ICAP_XFERMECH, GET, 0, 0, OK, 0, "EN U16 {0,1,2} cur 0 def 0"},
    {ICAP_XFERMECH, SET, TWTY_UINT16, TWSX_MEMORY, OK, 0, "OV U16 2"},
    {ICAP_XFERMECH, SET, TWTY_UINT16, 3, FAIL, BAD, "OV U16 2"},
    {ICAP_XFERMECH, DEF, 0, 0, OK, 0, "OV U16 0"},
    {ICAP_XFERMECH, RESET, 0, 0, OK, 0, "EN U16 {0,1,2} cur 0 def 0"},

    {ICAP_BRIGHTNESS, GET, 0, 0, OK, 0, "RG F -1000..1000 step 1 def 0 cur 0"},
    {ICAP_BRIGHTNESS, SET, TWTY_FIX32, F(200), OK, 0, "OV F 200"},
    {ICAP_BRIGHTNESS, SET, TWTY_FIX32, F(1001), FAIL, BAD, "OV F 200"},
    {ICAP_BRIGHTNESS, SET, TWTY_FIX32, F(-1000), OK, 0, "OV F -1000"},
    {ICAP_BRIGHTNESS, DEF, 0, 0, OK, 0, "OV F 0"},
    {ICAP_BRIGHTNESS, RESET, 0, 0, OK, 0, "RG F -1000..1000 step 1 def 0 cur 0"},
    {ICAP_CONTRAST, SET, TWTY_FIX32, F(-500), OK, 0, "OV F -500"},
    {ICAP_CONTRAST, SET, TWTY_FIX32, F(-1001), FAIL, BAD, "OV F -500"},
    {ICAP_CONTRAST, GET, 0, 0, OK, 0, "RG F -1000..1000 step 1 def 0 cur -500"},
    {ICAP_CONTRAST, RESET, 0, 0, OK, 0, "RG F -1000..1000 step 1 def 0 cur 0"},

    {ICAP_PHYSICALWIDTH, GET, 0, 0, OK, 0, "OV F 8:32768"},
    {ICAP_PHYSICALHEIGHT, CUR, 0, 0, OK, 0, "OV F 14"},
    {ICAP_PHYSICALWIDTH, SET, TWTY_FIX32, F(8), FAIL, PROTO, nullptr},
    {ICAP_UNITS, SET, TWTY_UINT16, TWUN_CENTIMETERS, OK, 0, nullptr},
    {ICAP_PHYSICALWIDTH, GET, 0, 0, OK, 0, "OV F 21:38666"},
    {ICAP_PHYSICALHEIGHT, DEF, 0, 0, OK, 0, "OV F 35:36700"},
    {ICAP_UNITS, SET, TWTY_UINT16, TWUN_PIXELS, OK, 0, nullptr},
    {ICAP_PHYSICALWIDTH, GET, 0, 0, OK, 0, "OV F 5100"},
    {ICAP_PHYSICALHEIGHT, GET, 0, 0, OK, 0, "OV F 8400"},
    {ICAP_UNITS, RESET, 0, 0, OK, 0, nullptr},

    {ICAP_XRESOLUTION, GET, 0, 0, OK, 0, "RG F 1..600 step 1 def 600 cur 300"},
    {ICAP_XRESOLUTION, DEF, 0, 0, OK, 0, "OV F 600"},
    {ICAP_XRESOLUTION, SET, TWTY_FIX32, F(150), OK, 0, "RG F 1..600 step 1 def 600 cur 150"},
    {ICAP_YRESOLUTION, CUR, 0, 0, OK, 0, "RG F 1..600 step 1 def 600 cur 150"},
    {ICAP_YRESOLUTION, SET, TWTY_FIX32, F(151), OK, 0, "RG F 1..600 step 1 def 600 cur 300"},
    {ICAP_XRESOLUTION, SET, TWTY_FIX32, F(200), OK, 0, "RG F 1..600 step 1 def 600 cur 300"},
    {ICAP_XRESOLUTION, SET, TWTY_FIX32, F(301), OK, 0, "RG F 1..600 step 1 def 600 cur 600"},
    {ICAP_XRESOLUTION, SET, TWTY_FIX32, F(601), FAIL, BAD, nullptr},
    {ICAP_XRESOLUTION, SET, TWTY_FIX32, F(0), FAIL, BAD, nullptr},
    {ICAP_XRESOLUTION, SET, TWTY_FIX32, F(150), OK, 0, nullptr},
    {ICAP_YRESOLUTION, RESET, 0, 0, OK, 0, "RG F 1..600 step 1 def 600 cur 600"},
    {ICAP_XRESOLUTION, CUR, 0, 0, OK, 0, "RG F 1..600 step 1 def 600 cur 600"},

    {ICAP_BITORDER, GET, 0, 0, OK, 0, "OV U16 1"},
    {ICAP_BITORDER, SET, TWTY_UINT16, 1, OK, 0, "OV U16 1"},
    {ICAP_BITORDER, SET, TWTY_UINT16, 0, FAIL, BAD, nullptr},
    {ICAP_BITORDER, RESET, 0, 0, OK, 0, "OV U16 1"},
    {ICAP_PIXELFLAVOR, GET, 0, 0, OK, 0, "EN U16 {0} cur 0 def 0"},
    {ICAP_PIXELFLAVOR, SET, TWTY_UINT16, TWPF_VANILLA, FAIL, BAD, "OV U16 0"},
    {ICAP_PIXELFLAVOR, SET, TWTY_UINT16, TWPF_CHOCOLATE, OK, 0, "OV U16 0"},
    {ICAP_PIXELFLAVOR, RESET, 0, 0, OK, 0, "EN U16 {0} cur 0 def 0"},
    {ICAP_PLANARCHUNKY, GET, 0, 0, OK, 0, "OV U16 0"},
    {ICAP_PLANARCHUNKY, SET, TWTY_UINT16, 1, FAIL, BAD, nullptr},

    {ICAP_SUPPORTEDSIZES, GET, 0, 0, OK, 0, "EN U16 {0,1,2,5,4,3} cur 0 def 0"},
    {ICAP_SUPPORTEDSIZES, SET, TWTY_UINT16, TWSS_A5, OK, 0, "OV U16 5"},
    {ICAP_SUPPORTEDSIZES, GET, 0, 0, OK, 0, "EN U16 {0,1,2,5,4,3} cur 3 def 0"},
    {ICAP_SUPPORTEDSIZES, SET, TWTY_UINT16, TWSS_B4, FAIL, BAD, "OV U16 0"},
    {ICAP_SUPPORTEDSIZES, SET, TWTY_UINT16, TWSS_USLETTER, OK, 0, "OV U16 3"},
    {ICAP_SUPPORTEDSIZES, DEF, 0, 0, OK, 0, "OV U16 0"},
    {ICAP_SUPPORTEDSIZES, RESET, 0, 0, OK, 0, "OV U16 0"},

    {ICAP_XSCALING, GET, 0, 0, OK, 0, "OV F 1"},
    {ICAP_YSCALING, SET, TWTY_FIX32, F(1), OK, 0, "OV F 1"},
    {ICAP_YSCALING, SET, TWTY_FIX32, F(2), FAIL, BAD, nullptr},
    {ICAP_XSCALING, SET, TWTY_FIX32, 0x80000001u, FAIL, BAD, nullptr},  // 1.5
    {ICAP_XSCALING, RESET, 0, 0, OK, 0, "OV F 1"},

    {ICAP_IMAGEFILEFORMAT, GET, 0, 0, OK, 0, "EN U16 {2,0} cur 0 def 0"},
    {ICAP_IMAGEFILEFORMAT, SET, TWTY_UINT16, TWFF_TIFF, OK, 0, "OV U16 0"},
    {ICAP_IMAGEFILEFORMAT, GET, 0, 0, OK, 0, "EN U16 {2,0} cur 1 def 0"},
    {ICAP_IMAGEFILEFORMAT, SET, TWTY_UINT16, TWFF_PICT, FAIL, BAD, "OV U16 0"},
    {ICAP_IMAGEFILEFORMAT, DEF, 0, 0, OK, 0, "OV U16 2"},
    {ICAP_IMAGEFILEFORMAT, RESET, 0, 0, OK, 0, "OV U16 2"},
    {ICAP_LIGHTSOURCE, GET, 0, 0, OK, 0, "OV U16 4"},
    {ICAP_LIGHTSOURCE, SET, TWTY_UINT16, 4, OK, 0, "OV U16 4"},
    {ICAP_LIGHTSOURCE, SET, TWTY_UINT16, 0, FAIL, BAD, nullptr},
    {ICAP_LIGHTPATH, GET, 0, 0, OK, 0, "OV U16 0"},
    {ICAP_LIGHTPATH, SET, TWTY_UINT16, 1, FAIL, BAD, nullptr},
    {ICAP_LIGHTPATH, RESET, 0, 0, OK, 0, "OV U16 0"},
};

// The steps share one session, so their order matters: ICAP_BITDEPTH answers 24 only because the
// step before chose TWPT_RGB. A step that is added, moved or removed can change what later ones
// must expect, up to the next RESET of that capability. The two resolutions are coupled as well:
// setting Y to 151 makes both 300, and setting X to 301 makes both 600.
TEST_F(Negotiation, EveryCapabilityAnswersAndRoundTrips) {
  int n = 0;
  for (const Step& s : kSteps) {
    // The number counts table rows from 0, so a failure can be traced to its row even where
    // several rows repeat the same capability and message.
    SCOPED_TRACE("step " + std::to_string(n++) + ": cap " + std::to_string(s.cap) + " msg " + std::to_string(s.msg));
    if (s.msg == SET) {
      EXPECT_EQ(dsm_.SetCapability(s.cap, s.type, s.item), s.rc);
      // Read before Answer sends another call, so that the condition belongs to the SET.
      EXPECT_EQ(Condition(), s.condition);
      if (s.answer) {
        // Asked after refused values too, which shows what a refusal leaves behind: a transfer
        // count of -2 leaves the 1 set before, while TWSS_B4 after A5 leaves size 0. An accepted
        // value need not be the one read back either: a count of 5 reads as -1, and 151 dpi as
        // 300.
        EXPECT_EQ(Answer(s.cap, CUR), s.answer);
      }
      continue;
    }
    auto answer = dsm_.Capability(s.cap, s.msg);
    EXPECT_EQ(answer.rc, s.rc);
    EXPECT_EQ(Condition(), s.condition);
    if (s.answer) {
      EXPECT_EQ(answer.Text(), s.answer);
    }
  }
  // Covers the whole table: no refusal in it, whether bad value or bad protocol, may show a box.
  EXPECT_TRUE(TakeMessageBoxes().empty());
}

TEST_F(Negotiation, PixelTypesAnApplicationAllowsComeAsAnEnumeration) {
  // ItemType U16, three items, current and default index 0.
  std::vector<BYTE> e = {4, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 2, 0};
  // After the 14 bytes of item type, count and the two indexes come the 16-bit items. The count
  // here is 2 and the items are 1 and 2, so current index 0 points at pixel type 1.
  EXPECT_EQ(dsm_.SendContainer(ICAP_PIXELTYPE, SET, TWON_ENUMERATION, e), TWRC_SUCCESS);
  // Pixel type 0 is not even among the items sent, yet it stays current: the list is accepted
  // without selecting anything from it.
  EXPECT_EQ(Answer(ICAP_PIXELTYPE, CUR), "OV U16 0");  // the mode stays
  // Mechanisms as an enumeration are taken and change nothing.
  EXPECT_EQ(dsm_.SendContainer(ICAP_XFERMECH, SET, TWON_ENUMERATION, e), TWRC_SUCCESS);
  EXPECT_EQ(Condition(), TWCC_SUCCESS);
  // Index 0 of the same bytes would name mechanism 1, but the current one is still 0.
  EXPECT_EQ(Answer(ICAP_XFERMECH, CUR), "OV U16 0");
}

// Every case must fail with TWRC_FAILURE, so it is the condition code that tells a bad value from
// a container the capability does not take.
TEST_F(Negotiation, ContainersAnApplicationGetsWrong) {
  // The value 2 would be a valid pixel type, so the refusal rests on the string item type alone.
  const std::vector<BYTE> stringItem = mfp::twain::OneValueBytes(TWTY_STR32, 2);
  // Here too the number would do, as 2 lies within the resolution range of 1 to 600; only the item
  // type is wrong.
  const std::vector<BYTE> unknownItem = mfp::twain::OneValueBytes(0x77, 2);
  // An enumeration claiming 1000 items in the room of one; one whose
  // current index names no item.
  const std::vector<BYTE> pastItsMemory = {4, 0, 0xE8, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0};
  // Both arrays are 16 bytes, a 14-byte header and one 16-bit item. This one has a count of 1 and
  // a current index of 5; the one above has a count of 0x03E8, which would need 2000 bytes of
  // items where there are 2.
  const std::vector<BYTE> indexPastCount = {4, 0, 1, 0, 0, 0, 5, 0, 0, 0, 0, 0, 0, 0, 1, 0};
  // Brightness answers MSG_GET with a range but does not accept one in MSG_SET, hence the protocol
  // error expected for it.
  const std::vector<BYTE> range(sizeof(TW_RANGE), 0);
  const struct {
    TW_UINT16 cap, conType;
    // Points at the vectors above, so that two rows can share the same bytes: indexPastCount is a
    // bad value for ICAP_PIXELTYPE, but a bad protocol for ICAP_UNITS, which takes no enumeration
    // at all.
    const std::vector<BYTE>* bytes;
    TW_UINT16 condition;
  } cases[] = {
      {ICAP_PIXELTYPE, TWON_ONEVALUE, &stringItem, TWCC_BADVALUE},
      {ICAP_XRESOLUTION, TWON_ONEVALUE, &unknownItem, TWCC_BADVALUE},
      {ICAP_PIXELTYPE, TWON_ENUMERATION, &pastItsMemory, TWCC_BADVALUE},
      {ICAP_PIXELTYPE, TWON_ENUMERATION, &indexPastCount, TWCC_BADVALUE},
      {ICAP_BRIGHTNESS, TWON_RANGE, &range, TWCC_BADPROTOCOL},
      {ICAP_UNITS, TWON_ENUMERATION, &indexPastCount, TWCC_BADPROTOCOL},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("cap " + std::to_string(c.cap) + " container " + std::to_string(c.conType));
    EXPECT_EQ(dsm_.SendContainer(c.cap, SET, c.conType, *c.bytes), TWRC_FAILURE);
    EXPECT_EQ(Condition(), c.condition);
  }
  // No container at all, and no TW_CAPABILITY at all.
  EXPECT_EQ(dsm_.SendContainer(ICAP_PIXELTYPE, SET, TWON_ONEVALUE, {}), TWRC_FAILURE);
  EXPECT_EQ(Condition(), TWCC_BADVALUE);
  EXPECT_EQ(dsm_.Call(DG_CONTROL, DAT_CAPABILITY, MSG_GET, nullptr), TWRC_FAILURE);
  EXPECT_EQ(Condition(), TWCC_BADVALUE);
  // Nothing changed on the way, and no box came up.
  EXPECT_EQ(Answer(ICAP_PIXELTYPE, CUR), "OV U16 0");
  EXPECT_TRUE(TakeMessageBoxes().empty());
}

TEST_F(Negotiation, UnknownCapabilitiesAndMessages) {
  // CAP_AUTHOR is not in the list that CAP_SUPPORTEDCAPS answers with, so the capability itself is
  // refused with TWCC_BADCAP. The calls below use a known capability with a message it does not
  // take, which gives TWCC_BADPROTOCOL instead.
  auto answer = dsm_.Capability(CAP_AUTHOR, GET);
  EXPECT_EQ(answer.rc, TWRC_FAILURE);
  EXPECT_EQ(Condition(), TWCC_BADCAP);
  EXPECT_TRUE(TakeMessageBoxes().empty());
  // What newer applications ask is refused without a box; other messages
  // show the capability box.
  EXPECT_EQ(dsm_.Capability(ICAP_PIXELTYPE, MSG_QUERYSUPPORT).rc, TWRC_FAILURE);
  EXPECT_EQ(Condition(), TWCC_BADPROTOCOL);
  EXPECT_TRUE(TakeMessageBoxes().empty());
  EXPECT_EQ(dsm_.Capability(ICAP_PIXELTYPE, MSG_GETFIRST).rc, TWRC_FAILURE);
  auto boxes = TakeMessageBoxes();
  // An assertion that ends the test, because the next line reads the first box.
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "General failure in response to DAT_CAPS.  Bad protocol error.");
}

// The frame of DAT_IMAGELAYOUT as text: "left top right bottom".
std::string FrameText(const TW_IMAGELAYOUT& l) {
  // The part after the colon counts 65536ths: 8.5 is written "8:32768", and a whole 11 just "11".
  auto fix = [](TW_FIX32 f) {
    return f.Frac ? std::to_string(f.Whole) + ":" + std::to_string(f.Frac) : std::to_string(f.Whole);
  };
  return fix(l.Frame.Left) + " " + fix(l.Frame.Top) + " " + fix(l.Frame.Right) + " " + fix(l.Frame.Bottom);
}

TW_FIX32 Fix(double v) {
  const long n = std::lround(v * 65536);
  return {static_cast<TW_INT16>(n >> 16), static_cast<TW_UINT16>(n & 0xFFFF)};
}

class Layout : public Negotiation {
 protected:
  // Reads the frame in the current unit and keeps the record in last_, so that a test can send
  // back exactly what it was given. The checks are EXPECTs because the function returns a value,
  // which a fatal assertion does not allow.
  std::string Get(TW_UINT16 msg = MSG_GET) {
    TW_IMAGELAYOUT l;
    // The filler makes a field the source leaves unwritten stand out; an untouched DocumentNumber
    // would read 0xEEEEEEEE rather than 0.
    std::memset(&l, 0xEE, sizeof l);
    EXPECT_EQ(dsm_.Call(DG_IMAGE, DAT_IMAGELAYOUT, msg, &l), TWRC_SUCCESS);
    EXPECT_EQ(l.DocumentNumber, 0u);
    last_ = l;
    return FrameText(l);
  }
  // Edges are in whatever unit ICAP_UNITS has at the time. The return code is handed back
  // unchecked, since some tests expect a refusal.
  TW_UINT16 Set(double left, double top, double right, double bottom) {
    TW_IMAGELAYOUT l = {};
    l.Frame = {Fix(left), Fix(top), Fix(right), Fix(bottom)};
    return dsm_.Call(DG_IMAGE, DAT_IMAGELAYOUT, MSG_SET, &l);
  }
  // The record of the latest Get; it holds nothing meaningful before the first one.
  TW_IMAGELAYOUT last_;
};

TEST_F(Layout, FrameInInchesAndTheWholeBedBeyondIt) {
  EXPECT_EQ(Get(), "0 0 8:32768 11");  // Letter
  // The default is the full 14 inch bed, not the Letter page that is current at the start.
  EXPECT_EQ(Get(MSG_GETDEFAULT), "0 0 8:32768 14");
  EXPECT_EQ(Set(1, 0.5, 4, 6), TWRC_SUCCESS);
  EXPECT_EQ(Get(MSG_GETCURRENT), "1 0:32768 4 6");
  // Reaching past the bed: the whole bed.
  EXPECT_EQ(Set(0, 0, 9.0, 11), TWRC_SUCCESS);
  // Only the right edge, 9.0, was beyond the 8.5 inch bed, yet the bottom moves from 11 to 14 as
  // well: the frame is replaced, not trimmed edge by edge.
  EXPECT_EQ(Get(), "0 0 8:32768 14");
  // A frame that encloses nothing or starts before the bed is refused.
  for (auto f : {std::array<double, 4>{2, 1, 2, 5}, {3, 1, 1, 5}, {-1, 0, 4, 4}, {0, 3, 4, 2}}) {
    // In turn: no width, right edge left of the left one, start off the bed, bottom above the top.
    EXPECT_EQ(Set(f[0], f[1], f[2], f[3]), TWRC_FAILURE);
    EXPECT_EQ(Condition(), TWCC_BADVALUE);
  }
  EXPECT_EQ(Get(), "0 0 8:32768 14");
  // RESET is the whole bed.
  EXPECT_EQ(Set(1, 1, 2, 2), TWRC_SUCCESS);
  TW_IMAGELAYOUT l = {};
  EXPECT_EQ(dsm_.Call(DG_IMAGE, DAT_IMAGELAYOUT, MSG_RESET, &l), TWRC_SUCCESS);
  // RESET fills in the caller's record as well as changing the frame, so both are checked.
  EXPECT_EQ(FrameText(l), "0 0 8:32768 14");
  EXPECT_EQ(Get(), "0 0 8:32768 14");
}

// The frame is set once, before the loop, and each case works on what the case before left, so a
// rounding loss in any unit would carry on into the later ones.
TEST_F(Layout, ReadAndSetBackStaysTheSameFrameInEveryUnit) {
  // Hundredths of an inch that need not fall on whole pixels: at 150 dpi, 0.27 inch is 40.5
  // pixels.
  ASSERT_EQ(Set(0.27, 0.31, 8.27, 11.69), TWRC_SUCCESS);
  const struct {
    TW_UINT16 unit;
    int dpi;
  } cases[] = {{TWUN_INCHES, 300}, {TWUN_CENTIMETERS, 300}, {TWUN_PIXELS, 150}, {TWUN_PIXELS, 300}, {TWUN_PIXELS, 600}};
  for (const auto& c : cases) {
    SCOPED_TRACE("unit " + std::to_string(c.unit) + " at " + std::to_string(c.dpi));
    ASSERT_EQ(dsm_.SetCapability(ICAP_UNITS, TWTY_UINT16, c.unit), TWRC_SUCCESS);
    // Setting X is enough, as Y follows it.
    ASSERT_EQ(dsm_.SetCapability(ICAP_XRESOLUTION, TWTY_FIX32, F(c.dpi)), TWRC_SUCCESS);
    const std::string before = Get();
    TW_IMAGELAYOUT l = last_;
    ASSERT_EQ(dsm_.Call(DG_IMAGE, DAT_IMAGELAYOUT, MSG_SET, &l), TWRC_SUCCESS);
    EXPECT_EQ(Get(), before);
    ASSERT_EQ(dsm_.SetCapability(ICAP_UNITS, TWTY_UINT16, TWUN_INCHES), TWRC_SUCCESS);
    // Compared in inches with a fixed text, because comparing with the earlier reading alone would
    // miss a frame that had already shifted when it was first read.
    EXPECT_EQ(Get(), "0:17695 0:20316 8:17695 11:45220");  // 0.27 0.31 8.27 11.69
  }
  // Centimetres and pixels as such.
  ASSERT_EQ(dsm_.SetCapability(ICAP_UNITS, TWTY_UINT16, TWUN_CENTIMETERS), TWRC_SUCCESS);
  // 8.5 and 14 inches times 2.54 are 21.59 and 35.56 cm.
  EXPECT_EQ(Get(MSG_GETDEFAULT), "0 0 21:38666 35:36700");
  ASSERT_EQ(dsm_.SetCapability(ICAP_UNITS, TWTY_UINT16, TWUN_PIXELS), TWRC_SUCCESS);
  ASSERT_EQ(dsm_.SetCapability(ICAP_XRESOLUTION, TWTY_FIX32, F(150)), TWRC_SUCCESS);
  // Pixels of the layout follow the current resolution: 8.5 * 150 is 1275 and 14 * 150 is 2100.
  // The physical size in the table is different, 5100 x 8400 at 600 dpi while 300 is current.
  EXPECT_EQ(Get(MSG_GETDEFAULT), "0 0 1275 2100");
}

TEST_F(Layout, SupportedSizeAndFrameReplaceEachOther) {
  ASSERT_EQ(dsm_.SetCapability(ICAP_SUPPORTEDSIZES, TWTY_UINT16, TWSS_A5), TWRC_SUCCESS);
  EXPECT_EQ(Get(), "0 0 5:54395 8:17695");  // 5.83 x 8.27
  ASSERT_EQ(Set(1, 1, 3, 3), TWRC_SUCCESS);
  // A frame set by hand drops the paper size back to 0, so the A5 chosen above is no longer
  // reported.
  EXPECT_EQ(Answer(ICAP_SUPPORTEDSIZES, CUR), "OV U16 0");
  EXPECT_EQ(Get(), "1 1 3 3");
}

TEST_F(Layout, RefusedMessagesAndAMissingRecord) {
  EXPECT_EQ(dsm_.Call(DG_IMAGE, DAT_IMAGELAYOUT, MSG_GET, nullptr), TWRC_FAILURE);
  EXPECT_EQ(Condition(), TWCC_BADVALUE);
  TW_IMAGELAYOUT l = {};
  EXPECT_EQ(dsm_.Call(DG_IMAGE, DAT_IMAGELAYOUT, MSG_GETFIRST, &l), TWRC_FAILURE);
  EXPECT_EQ(Condition(), TWCC_BADPROTOCOL);
  auto boxes = TakeMessageBoxes();
  ASSERT_EQ(boxes.size(), 1u);
  // The box for a refused layout message carries the DAT_IMAGEINFO wording, and the text is
  // compared to the letter.
  EXPECT_EQ(boxes[0].text, "General failure in response to DAT_IMAGEINFO.  Bad protocol error.");
}

}  // namespace
