/*
 * Pins down how an identity number and a name are judged, from the check character up to the
 * verdict and the age. The date helpers are tested on their own as well, since a verdict depends
 * on a real birth date and on whole years up to a given day. Today's date and the register of
 * holders are passed in as arguments, so the results do not change with the day the tests run.
 */
#include "services/server/identity_check.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

using services::CheckIdentity;
using services::CivilDate;
using services::IdentityCode;

// With no number registered, a name has to be well formed but is not matched against anything.
const std::map<std::string, std::string> kNoHolders;
constexpr CivilDate kToday{2024, 6, 15};

// The function takes the 17 characters before the check character; a wrong length or a non-digit
// gives '?', which can never equal a real check character.
TEST(IdentityCheck, CheckCharacterMatchesPublishedNumbers) {
  struct Case {
    const char* first17;
    char check;
  };
  const Case cases[] = {
      {"11010519491231002", 'X'}, {"44052418800101001", '4'},
      {"32010619900307581", '7'}, {"1101051949123100", '?'},  // 16 digits
      {"1101051949123100A", '?'},                             // not a digit
  };
  for (const auto& c : cases) EXPECT_EQ(services::IdCheckCharacter(c.first17), c.check) << c.first17;
}

TEST(IdentityCheck, AnswersEachKindOfNumber) {
  struct Case {
    const char* cardno;
    const char* name;
    IdentityCode code;
    int age;
  };
  // Characters 7 to 14 hold the birth date: 19491231 makes the holder 74 on 15 June 2024, as the
  // birthday is still to come. The rows with a bad date end in the check character their digits
  // call for, so the date alone is what refuses them.
  const Case cases[] = {
      {"11010519491231002X", "张三", IdentityCode::Ok, 74},
      {"11010519491231002x", "张三", IdentityCode::Ok, 74},  // lower-case check character
      {"320106200606152418", "李四", IdentityCode::Ok, 18},  // eighteenth birthday today
      {"320106200606162413", "李四", IdentityCode::Ok, 17},  // eighteen tomorrow
      {"11010519491231002Y", "张三", IdentityCode::BadFormat, 0},
      {"1101051949123100", "张三", IdentityCode::BadFormat, 0},
      {"11010519491231002X1", "张三", IdentityCode::BadFormat, 0},
      {"11010519491231002", "张三", IdentityCode::BadFormat, 0},
      {"1101A519491231002X", "张三", IdentityCode::BadFormat, 0},
      {"11010519900230001X", "张三", IdentityCode::BadBirthDate, 0},  // 30 February
      {"110105202406160011", "张三", IdentityCode::BadBirthDate, 0},  // tomorrow
      {"110105189912310015", "张三", IdentityCode::BadBirthDate, 0},  // before 1900
      {"110105194912310021", "张三", IdentityCode::BadCheckDigit, 0},
      {"11010519491231002X", "", IdentityCode::BadName, 0},
      {"11010519491231002X", "\xff\xfe", IdentityCode::BadName, 0},
      {"11010519491231002X", "\xed\xa0\x80", IdentityCode::BadName, 0},  // a UTF-16 surrogate
  };
  for (const auto& c : cases) {
    const auto v = CheckIdentity(c.cardno, c.name, kToday, kNoHolders);
    EXPECT_EQ(v.code, c.code) << c.cardno;
    // The age in a refused row is filler and is not compared.
    if (c.code == IdentityCode::Ok) {
      EXPECT_EQ(v.age, c.age) << c.cardno;
    }
  }
}

// The limit counts bytes and includes its last value. Each 'a' is one byte in UTF-8, while a
// Chinese character such as those above takes three, so a Chinese name reaches the limit with
// fewer characters.
TEST(IdentityCheck, RefusesANameLongerThanTheLimit) {
  EXPECT_EQ(
      CheckIdentity("11010519491231002X", std::string(services::kMaxNameBytes, 'a'), kToday, kNoHolders).code,
      IdentityCode::Ok);
  EXPECT_EQ(
      CheckIdentity("11010519491231002X", std::string(services::kMaxNameBytes + 1, 'a'), kToday, kNoHolders)
          .code,
      IdentityCode::BadName);
}

// A registered number demands exactly the registered name, so a space inside it is a mismatch; a
// number not in the map passes with another name. The lower-case x must still find the key written
// with X, or the name check would be passed over.
TEST(IdentityCheck, RegisteredNumbersNeedTheirOwnName) {
  const std::map<std::string, std::string> holders = {{"11010519491231002X", "张三"}};
  EXPECT_EQ(CheckIdentity("11010519491231002X", "张三", kToday, holders).code, IdentityCode::Ok);
  EXPECT_EQ(CheckIdentity("11010519491231002x", "张三", kToday, holders).code, IdentityCode::Ok);
  EXPECT_EQ(CheckIdentity("11010519491231002X", "张 三", kToday, holders).code, IdentityCode::NameMismatch);
  EXPECT_EQ(CheckIdentity("320106199003075817", "anyone", kToday, holders).code, IdentityCode::Ok);
}

// The year difference drops by one until the birthday is reached. From 1 July 2006 to 30 June 2024
// it is 18, but July is still ahead, so 17; comparing the days alone would get this wrong. Someone
// born on 29 February turns 18 on 1 March in a common year, not on 28 February.
TEST(IdentityCheck, AgeCountsWholeYearsAndLeapDayBirthdays) {
  struct Case {
    CivilDate birth;
    CivilDate today;
    int age;
  };
  const Case cases[] = {
      {{2006, 6, 15}, {2024, 6, 15}, 18}, {{2006, 6, 16}, {2024, 6, 15}, 17},
      {{2006, 7, 1}, {2024, 6, 30}, 17},  {{2000, 2, 29}, {2018, 2, 28}, 17},
      {{2000, 2, 29}, {2018, 3, 1}, 18},  {{2000, 2, 29}, {2020, 2, 29}, 20},
      {{2024, 6, 15}, {2024, 6, 15}, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(services::AgeOn(c.birth, c.today), c.age)
        << c.birth.year << "-" << c.birth.month << "-" << c.birth.day << " on " << c.today.year << "-"
        << c.today.month << "-" << c.today.day;
  }
}

TEST(IdentityCheck, UtcDateOfKnownMoments) {
  struct Case {
    int64_t seconds;
    CivilDate date;
  };
  // Second -1 belongs to the day before the epoch, so the division into days must round down, not
  // towards zero. 86399 is the last second of day 0, and 4102444800 does not fit in 32 bits.
  const Case cases[] = {
      {0, {1970, 1, 1}},          {-1, {1969, 12, 31}},        {86399, {1970, 1, 1}},
      {951782400, {2000, 2, 29}}, {1709164800, {2024, 2, 29}}, {1718452800, {2024, 6, 15}},
      {4102444800, {2100, 1, 1}},
  };
  for (const auto& c : cases) EXPECT_EQ(services::UtcDate(c.seconds), c.date) << c.seconds;
}

TEST(IdentityCheck, RealDates) {
  // 2000 is a leap year because 400 divides it; 1900, divisible by 100 but not by 400, is not.
  EXPECT_TRUE(services::IsRealDate({2000, 2, 29}));
  EXPECT_FALSE(services::IsRealDate({1900, 2, 29}));
  EXPECT_TRUE(services::IsRealDate({2024, 12, 31}));
  EXPECT_FALSE(services::IsRealDate({2024, 4, 31}));
  EXPECT_FALSE(services::IsRealDate({2024, 13, 1}));
  EXPECT_FALSE(services::IsRealDate({2024, 1, 0}));
}

}  // namespace
