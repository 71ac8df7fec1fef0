/*
 * Checks that a fingerprint depends on the bytes and their number, not on how they are cut into
 * calls: the stepwise state must reach the value content_fingerprint gives for the whole.
 */
#include "io/content_fingerprint.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace lunarcal {
namespace {

TEST(ContentFingerprint, TheSameHoweverTheContentIsCutIntoPieces) {
  std::string content;
  for (int i = 0; i < 1000; ++i) content += "d6 " + std::to_string(i % 28) + " 0 record " + std::to_string(i) + "\n";
  const std::uint64_t whole = content_fingerprint(content);
  // The content is under 20 kB, so 65536 takes it in one piece; for smaller sizes substr shortens
  // the last piece.
  for (const std::size_t piece : {1u, 7u, 31u, 32u, 33u, 4096u, 65536u}) {
    FingerprintState state;
    for (std::size_t at = 0; at < content.size(); at += piece)
      add_to_fingerprint(state, std::string_view(content).substr(at, piece));
    EXPECT_EQ(fingerprint_value(state), whole) << piece;
  }
}

TEST(ContentFingerprint, TellsEveryOneByteEditAndEveryLength) {
  const std::string content(100, 'a');
  // Shared by both loops, so that a prefix must differ from the edits too.
  std::set<std::uint64_t> seen{content_fingerprint(content)};
  for (std::size_t at = 0; at < content.size(); ++at) {
    std::string edited = content;
    edited[at] = 'b';
    EXPECT_TRUE(seen.insert(content_fingerprint(edited)).second) << at;
  }
  for (std::size_t length = 0; length < content.size(); ++length)
    EXPECT_TRUE(seen.insert(content_fingerprint(content.substr(0, length))).second) << length;
  // Nothing but the count of zero bytes differs here.
  EXPECT_NE(content_fingerprint(std::string(64, '\0')), content_fingerprint(std::string(65, '\0')));
}

}  // namespace
}  // namespace lunarcal
