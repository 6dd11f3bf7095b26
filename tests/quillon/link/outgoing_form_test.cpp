#include "quillon/link/outgoing_form.h"

#include <gtest/gtest.h>

#include "quillon/link/url_text.h"

namespace quillon::link {
namespace {

constexpr std::string_view kForm =
    "Content-Type: application/x-www-form-urlencoded\nContent-Length: 7\n\na=1&b=2";

OutgoingForm Written(std::string_view bytes, std::size_t pieceSize) {
  OutgoingForm form;
  while (!bytes.empty()) {
    const std::string_view piece = bytes.substr(0, pieceSize);
    if (TakeBytes(&form, piece) != piece.size()) break;
    bytes.remove_prefix(piece.size());
  }
  return form;
}

TEST(OutgoingForm, headers_and_body_come_in_pieces_cut_anywhere) {
  for (std::size_t pieceSize = 1; pieceSize <= kForm.size(); ++pieceSize) {
    const OutgoingForm form = Written(kForm, pieceSize);
    EXPECT_EQ(ProblemOf(form), "");
    EXPECT_EQ(form.body, "a=1&b=2");
    ASSERT_EQ(form.headers.size(), 1u) << "the length is the library's business";
    EXPECT_EQ(form.headers[0], "Content-Type: application/x-www-form-urlencoded");
  }
}

TEST(OutgoingForm, body_may_look_like_headers_and_lines_may_end_with_a_return) {
  const OutgoingForm form = Written("A: b\r\n\r\nC: d\n\n", 3);
  EXPECT_EQ(ProblemOf(form), "");
  EXPECT_EQ(form.headers, std::vector<std::string>{"A: b"});
  EXPECT_EQ(form.body, "C: d\n\n");
}

TEST(OutgoingForm, what_is_no_header_is_refused_and_nothing_more_is_taken) {
  const std::string tooLong = "A: " + std::string(kMostHeaderBytes, 'x') + "\n\n";
  for (const std::string& text :
       {std::string("no colon\n\n"), std::string(": no name\n\n"), std::string("a b: c\n\n"),
        std::string("A: b\rInjected: c\n\n"), std::string("A: \0\n\n", 6), tooLong,
        std::string("Content-Length: -1\n\n"), std::string("Content-Length: 1x\n\n"),
        std::string("Content-Length: 99999999999999999999\n\n"), std::string("never ended: x\n")}) {
    OutgoingForm form = Written(text, 16);
    EXPECT_NE(ProblemOf(form), "") << text.substr(0, 40);
    EXPECT_EQ(form.body, "");
  }
  OutgoingForm form = Written("bad\n", 4);
  EXPECT_EQ(TakeBytes(&form, "A: b\n\nbody"), 0u);
}

TEST(UrlText, takes_web_addresses_only) {
  for (const char* good : {"http://host/a.pdf", "HTTPS://host:8080/a?b=c#FDF", "http://[::1]/x"}) {
    EXPECT_EQ(ResolveUrl(good, nullptr).value_or("none"), good);
  }
  for (const char* bad : {"", "a.pdf", "/a.pdf", "file:///etc/passwd", "ftp://host/a", "http:a.pdf",
                          "http://", "javascript:alert(1)", "http://host/a b",
                          "http://host/\r\nX: y", "http://host/\xC3\xA9", "http://host:99999/"}) {
    EXPECT_FALSE(ResolveUrl(bad, nullptr)) << bad;
  }
  EXPECT_FALSE(ResolveUrl("http://host/" + std::string(kLongestUrl, 'a'), nullptr));
}

TEST(UrlText, takes_relative_ones_from_the_other_address) {
  const std::string base = "https://host:81/forms/order.pdf?x=1#top";
  EXPECT_EQ(ResolveUrl("send.cgi#FDF", &base).value_or(""), "https://host:81/forms/send.cgi#FDF");
  EXPECT_EQ(ResolveUrl("/cgi-bin/send", &base).value_or(""), "https://host:81/cgi-bin/send");
  EXPECT_EQ(ResolveUrl("../up", &base).value_or(""), "https://host:81/up");
  EXPECT_EQ(ResolveUrl("http://other/x", &base).value_or(""), "http://other/x");
  EXPECT_FALSE(ResolveUrl("file:///etc/passwd", &base));
  const std::string local = "/home/someone/form.pdf";
  EXPECT_FALSE(ResolveUrl("send.cgi", &local)) << "a file has no server";
}

TEST(UrlText, never_shows_a_password) {
  EXPECT_EQ(ShownUrl("http://me:secret@host/x").find("secret"), std::string::npos);
  EXPECT_EQ(ShownUrl("http://host/me@home"), "http://host/me@home");
}

}  // namespace
}  // namespace quillon::link
