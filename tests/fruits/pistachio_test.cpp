// The pistachio: nuts placed and scaled on the ring, shells opening and closing in the
// ring's rhythm, bombs blowing up nuts on the spot, worms only from open bad shells, and
// the clearing that carries the real nuts away.

#include "tests/fruits/pistachio_fixture.h"

TEST_F(PistachioTest, BuildsAndTearsDown) {
  Pistachio& p = Build(Ring(12));
  ASSERT_EQ(p.seeds.size(), 12u);
  engine_.RunFrames(200);
  engine::Destroy(p.gameObject());
  engine_.RunFrames(2);
}

TEST_F(PistachioTest, WormsAndTearDown) {
  content::LevelRecord r = Ring(12);
  r.badSeedsAmount = 3;
  r.tutorialType = TT_None;
  Pistachio& p = Build(r);
  engine_.RunFrames(400);
  engine::Destroy(p.gameObject());
  engine_.RunFrames(2);
}
