/*
 * Tests the help-page HTML rewriting: tables become definition lists, a page is split into text
 * and preformatted parts with links rewritten, and punctuation next to inline tags is moved inside
 * them. Each case compares exact output strings, and one test runs the table conversion over every
 * page of the manual under the source tree.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "help_tables.h"

namespace zandor::platform {
namespace {

// A body row's first cell becomes the term and its other cells dd entries labelled by their column
// headings in italics; rows under a rowspan cell add further dd entries to the same term, a row
// holding only &nbsp; is dropped, a colspan heading labels each column it spans, and without
// headings cells appear unlabelled.
TEST(HelpTables, RowsBecomeTermsWithTheirCellsUnderTheirHeadings) {
  struct Case {
    const char* what;
    const char* html;
    const char* list;
  };
  const Case cases[] = {
      {"heading row, text around kept",
       "<p>Keys:</p>\n<table border=\"1\" cellpadding=\"3\">\n"
       "<tr><th>Key</th><th>Meaning</th><th>Default</th></tr>\n"
       "<tr><td><tt>N=</tt></td><td>nodes per pile</td><td>17</td></tr>\n"
       "<tr><td><tt>Z=</tt></td><td>batter</td><td>0</td></tr>\n</table>\n<p>after</p>",
       "<p>Keys:</p>\n<dl><dt><tt>N=</tt></dt><dd><i>Meaning</i>: nodes per pile<br><i>Default</i>: 17</dd>"
       "<dt><tt>Z=</tt></dt><dd><i>Meaning</i>: batter<br><i>Default</i>: 0</dd></dl>\n<p>after</p>"},
      // The rows under a rowspan cell give their first cell to the second
      // column, not the first.
      {"first cell over three rows",
       "<TABLE><TR><TH>Line</TH><TH>Key</TH><TH>Meaning</TH></TR>"
       "<TR><TD rowspan=\"3\">first</TD><TD>K=</TD><TD>shape</TD></TR>"
       "<TR><TD>L=</TD><TD>length</TD></TR><TR><TD>M=</TD><TD>material</TD></TR>"
       "<TR><TD>1</TD><TD>Y=</TD><TD>yield</TD></TR></TABLE>",
       "<dl><dt>first</dt><dd><i>Key</i>: K=<br><i>Meaning</i>: shape</dd>"
       "<dd><i>Key</i>: L=<br><i>Meaning</i>: length</dd><dd><i>Key</i>: M=<br><i>Meaning</i>: material</dd>"
       "<dt>1</dt><dd><i>Key</i>: Y=<br><i>Meaning</i>: yield</dd></dl>"},
      {"empty spanning row left out, end tags optional, no headings",
       "<table><tr><td colspan=\"2\">&nbsp;</td><tr><td>a<td>b c</table>x",
       "<dl><dt>a</dt><dd>b c</dd></dl>x"},
      {"a heading spanning two columns names both",
       "<table><tr><th>Kind</th><th colspan=2>Unit</th></tr><tr><td>length</td><td>in</td><td>m</td></tr></table>",
       "<dl><dt>length</dt><dd><i>Unit</i>: in<br><i>Unit</i>: m</dd></dl>"},
      {"no table", "<p>a &lt;table&gt; in words</p>", "<p>a &lt;table&gt; in words</p>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(help_tables_as_lists(c.html), c.list);
  }
}

// Every .html page under docs/help must come out free of table, row and cell tags, with each
// non-empty cell's trimmed text still present in the result.
TEST(HelpTables, NoPageOfTheManualKeepsATableAndNoCellIsLost) {
  int tables = 0;
  for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(ZANDOR_SOURCE_DIR) / "docs/help")) {
    if (entry.path().extension() != ".html") continue;
    SCOPED_TRACE(entry.path().filename().string());
    std::ifstream in(entry.path());
    std::stringstream text;
    text << in.rdbuf();
    const std::string page = text.str();
    const std::string shown = help_tables_as_lists(page);
    for (const char* tag : {"<table", "<tr", "<td", "<th"}) EXPECT_EQ(shown.find(tag), std::string::npos) << tag;
    // Every cell's text stands in the list.
    const std::regex cell(R"re(<td[^>]*>([\s\S]*?)(?=<td|<th|</td|</tr|</table))re");
    for (std::sregex_iterator m(page.begin(), page.end(), cell), end; m != end; ++m) {
      const std::string text = std::regex_replace((*m)[1].str(), std::regex(R"(^\s+|\s+$)"), "");
      if (!text.empty() && text != "&nbsp;") EXPECT_NE(shown.find(text), std::string::npos) << text;
    }
    // Counts the tables in each page so the final check can show the loop met real tables.
    for (std::size_t at = page.find("<table"); at != std::string::npos; at = page.find("<table", at + 1)) ++tables;
  }
  // The manual holds tables, or the check above proves nothing.
  EXPECT_GT(tables, 10);
}

// Parts split at pre blocks of either case, which are marked preformatted; blank text between
// parts is left out, hrefs gain the "zandor-link:" prefix with "#" turned into "|", and an
// unclosed pre stays in the text. Punctuation joining also applies, so "units</a>." becomes
// "units.</a>".
TEST(HelpPageParts, TextAndPreformattedBlocksApartLinksWhole) {
  struct Part {
    const char* html;
    bool pre;
  };
  struct Case {
    const char* what;
    const char* html;
    std::vector<Part> parts;
  };
  const Case cases[] = {
      {"a block between paragraphs, blanks between parts left out",
       "<p>See <a href=\"input_units.html\">units</a>.</p>\n<PRE>PILE\n G=1</PRE>\n<p>and <a href=\"#SOIL\">SOIL</a></p>",
       {{"<p>See <a href=\"zandor-link:input_units.html\">units.</a></p>\n", false},
        {"<PRE>PILE\n G=1</PRE>", true},
        {"\n<p>and <a href=\"zandor-link:|SOIL\">SOIL</a></p>", false}}},
      {"two blocks in a row, a link to another page's place",
       "<pre>A</pre> <pre>B</pre><a href='gen_new.html#top'>x</a>",
       {{"<pre>A</pre>", true}, {"<pre>B</pre>", true}, {"<a href='zandor-link:gen_new.html|top'>x</a>", false}}},
      {"an unclosed block stays in the text", "<p>a</p><pre>b", {{"<p>a</p><pre>b", false}}},
      {"tables become lists first", "<table><tr><td>a<td>b</table>", {{"<dl><dt>a</dt><dd>b</dd></dl>", false}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<HelpPart> parts = help_page_parts(c.html);
    ASSERT_EQ(parts.size(), c.parts.size());
    for (std::size_t k = 0; k < parts.size(); ++k) {
      EXPECT_EQ(parts[k].html, c.parts[k].html);
      EXPECT_EQ(parts[k].preformatted, c.parts[k].pre);
    }
  }
}

// The viewer may break a line at any tag: the punctuation beside a link or a
// code word goes inside it, so the two are one piece on one line.
TEST(HelpPageParts, PunctuationStaysWithTheWordItFollows) {
  struct Case {
    const char* what;
    const char* html;
    const char* joined;
  };
  const Case cases[] = {
      {"a comma after a link", "<a href=\"x\">Loads</a>, <a href=\"y\">Springs</a>",
       "<a href=\"x\">Loads,</a> <a href=\"y\">Springs</a>"},
      {"brackets around a code word", "report (<code>*.out</code>) and", "report <code>(*.out)</code> and"},
      {"a full stop after a code word in a link", "see <a href=\"x\"><code>PILE</code></a>.",
       "see <a href=\"x\"><code>PILE.</code></a>"},
      {"several marks", "<b>A</b>).", "<b>A).</b>"},
      {"upper-case tags", "(<CODE>N=</CODE>);", "<CODE>(N=);</CODE>"},
      {"a blank between: nothing to join", "<a href=\"x\">a</a> , b", "<a href=\"x\">a</a> , b"},
      {"other tags are left alone", "<p>a</p>. (<br>b", "<p>a</p>. (<br>b"},
      {"no tags", "plain, text (here).", "plain, text (here)."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(punctuation_joined(c.html), c.joined);
  }
  // Preformatted blocks keep their text as written.
  const std::vector<HelpPart> parts = help_page_parts("<pre>(<b>x</b>),</pre>");
  ASSERT_EQ(parts.size(), 1U);
  EXPECT_EQ(parts[0].html, "<pre>(<b>x</b>),</pre>");
}

}  // namespace
}  // namespace zandor::platform
