// Picking the language of a file by its name, extension or "#!" line, the
// catch-all language, and the kind filled in from the extension.
#include "load_support.h"

#include "Generated/zvConfig.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <future>
#include <thread>

using namespace langtest;

namespace {

// Languages by file name order: 0 C, 1 HTML A, 2 HTML B, 3 Make, 4 Perl,
// 5 PHP, 6 Python, 7 Shell, 8 XML.
const std::vector<std::pair<std::string, std::string>> kWordfiles = {
    {"c.zvw", "/L1\"C\" C_LANG File Extensions = c cpp h\n"},
    {"html1.zvw", "/L1\"HTML A\" File Extensions = htm html\n"},
    {"html2.zvw", "/L1\"HTML B\" File Extensions = htm\n"},
    {"make.zvw", "/L1\"Make\"\n/File Names = makefile gnumakefile\n/File Extensions = mak\n"},
    {"perl.zvw", "/L1\"Perl\" PERL_LANG File Extensions = pl pm\n"},
    {"php.zvw", "/L1\"PHP\" File Extensions = php php5\n"},
    {"py.zvw", "/L1\"Python\" File Extensions = py pyw\n"},
    {"sh.zvw", "/L1\"Shell\" File Extensions = sh bash\n/File Names = .bashrc\n"},
    {"xml.zvw", "/L1\"XML\" File Extensions = xml\n"},
};
enum { C, HtmlA, HtmlB, Make, Perl, Php, Python, Shell, Xml };

class PickTest : public WordfileFolderTest {
protected:
    void SetUp() override
    {
        WordfileFolderTest::SetUp();
        for (const auto& file : kWordfiles)
            Write(file.first, file.second);
        Load();
        ASSERT_EQ(Languages().size(), kWordfiles.size());
        ASSERT_TRUE(Messages().empty());
    }

    // A file in the work folder, with the given content (none: not created).
    std::string File(const std::string& name, const char* content = nullptr)
    {
        const std::string path = m_files.file(name);
        if (content)
            zvtest::WriteFile(path, content);
        return path;
    }
    static int32_t Pick(const std::string& path) { return zvLangSyntax::PickLanguageForFile(wxString::FromUTF8(path)); }

    zvtest::TempDir m_files;
};

TEST_F(PickTest, NamesExtensionsAndFirstLines)
{
    struct Case {
        const char* name;
        const char* content;  // null: the file does not exist
        int32_t language;
    };
    const std::vector<Case> cases = {
        {"a.c", nullptr, C},
        {"X.CPP", nullptr, C},
        {"x.cp", nullptr, -1},  // entries match whole
        {"Makefile", nullptr, Make},
        {"Makefile.am", nullptr, Make},  // the name without its extension
        {"build.mak", nullptr, Make},
        {"x.html", nullptr, HtmlA},
        {"x.htm", nullptr, HtmlB},  // the later language wins
        {"x.xml", nullptr, Xml},
        {"run", "#!/usr/bin/env python3\nprint()\n", Python},
        {"run-perl", "#!/usr/bin/perl -w\n", Perl},
        {"run-bash", "#!/bin/bash\n", Shell},
        {"run-sh", "#!/bin/sh\n", Shell},
        {"run-php", "#!/usr/bin/php\n<?php\n", Php},
        {"ext-first.py", "#!/usr/bin/perl\n", Python},  // the extension decides, unread
        {"notes", "plain words\n", -1},
        {"no-hashbang", "/usr/bin/python\n", -1},
        {"short", "#", -1},
        {"missing", nullptr, -1},
        {".bashrc", nullptr, Shell},  // hidden file: a name, no extension
        {".profile", "#!/bin/sh\n", Shell},
        {"binary.bin", "#!\x01\x02perl\x00\xff", Perl},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Pick(File(c.name, c.content)), c.language);
    }
}

TEST_F(PickTest, FirstLineRulesSearchTheFirst80BytesAsRead)
{
    // A 0 byte does not end the bytes searched.
    const char zeros[] = "#!\0\0\0/bin/bash\n";
    EXPECT_EQ(Pick(File("zeros")), -1);
    zvtest::WriteFile(m_files.file("zeros"), std::string(zeros, sizeof zeros - 1));
    EXPECT_EQ(Pick(m_files.file("zeros")), Shell);

    // A keyword that ends at byte 80 is found; one that starts there is not.
    const std::string head = "#!/usr/bin/env";
    zvtest::WriteFile(m_files.file("edge"), head + std::string(80 - head.size() - 6, ' ') + "python\n");
    EXPECT_EQ(Pick(m_files.file("edge")), Python);
    zvtest::WriteFile(m_files.file("beyond"), head + std::string(80 - head.size(), ' ') + "python\n");
    EXPECT_EQ(Pick(m_files.file("beyond")), -1);
}

TEST_F(PickTest, CatchAllLanguageTakesWhatNothingElseDoes)
{
    Write("zz-all.zvw", "/L1\"Any\" File Extensions = *\n");
    Load();
    const int32_t any = zvLangSyntax::FindLanguage("Any");
    ASSERT_GE(any, 0);
    EXPECT_EQ(Pick(File("notes", "plain\n")), any);
    EXPECT_EQ(Pick(File("x.unknown")), any);
    EXPECT_EQ(Pick(File("a.c")), C);
}

TEST_F(PickTest, SyntaxHighlightingOffPicksNothing)
{
    zvConfig* config = zvConfig::Get();
    ASSERT_NE(config, nullptr);
    const bool saved = config->m_SyntaxHighlighting;
    config->m_SyntaxHighlighting = false;
    EXPECT_EQ(Pick(File("a.c")), -1);
    EXPECT_EQ(Pick(File("Makefile")), -1);
    config->m_SyntaxHighlighting = saved;
    EXPECT_EQ(Pick(File("a.c")), C);
}

TEST_F(PickTest, KindIsFilledInFromTheExtension)
{
    ASSERT_EQ(Kind(Python), 0);
    EXPECT_EQ(Pick(File("x.py")), Python);
    EXPECT_EQ(Kind(Python), 22);

    EXPECT_EQ(Pick(File("x.xml")), Xml);
    EXPECT_EQ(Kind(Xml), 23);  // the first list holding xml wins, not 24

    EXPECT_EQ(Pick(File("x.htm")), HtmlB);
    EXPECT_EQ(Kind(HtmlB), 13);

    // A language that has a kind keeps it.
    EXPECT_EQ(Kind(Perl), 5);
    EXPECT_EQ(Pick(File("x.pm")), Perl);
    EXPECT_EQ(Kind(Perl), 5);

    // However the language was found: here by its "#!" line, no extension.
    EXPECT_EQ(Pick(File("x.perl", "#!/bin/bash\n")), Shell);
    EXPECT_EQ(Kind(Shell), 5);

    // A hidden file has no extension, so no kind.
    Load();
    EXPECT_EQ(Pick(File(".bashrc")), Shell);
    EXPECT_EQ(Kind(Shell), 0);
    // The fill-in lasts until the next load.
    EXPECT_EQ(Kind(Python), 0);
}

TEST_F(PickTest, KindIsWrittenToTheTableThePickingThreadReads)
{
    // A worker pins the table, the wordfiles are reloaded, then the worker
    // picks: the kind goes into the worker's table, which it reads back;
    // the new table is not touched.
    std::promise<void> pinned;
    std::promise<void> reloaded;
    std::shared_future<void> reloadedFuture = reloaded.get_future().share();
    int32_t picked = -2, kindSeen = -2;
    std::thread worker([&] {
        zvLangSyntax::TablePin pin;
        pinned.set_value();
        reloadedFuture.wait();
        picked = zvLangSyntax::PickLanguageForFile(wxString::FromUTF8(m_files.file("y.py")));
        kindSeen = zvLangSyntax::KindAt(zvLangSyntax::Table(), static_cast<uint32_t>(Python));
    });
    pinned.get_future().wait();
    Load();
    reloaded.set_value();
    worker.join();
    EXPECT_EQ(picked, Python);
    EXPECT_EQ(kindSeen, 22);
    EXPECT_EQ(Kind(Python), 0);
}

TEST_F(PickTest, FifoIsNotOpened)
{
    const std::string fifo = m_files.file("pipe");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // With no writer a blocking open would never return; the guard below
    // turns such a hang into a failure instead of a stalled run.
    std::future<int32_t> result = std::async(std::launch::async, [&] { return Pick(fifo); });
    if (result.wait_for(std::chrono::seconds(60)) != std::future_status::ready) {
        const int fd = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
        if (fd >= 0)
            ::close(fd);
        FAIL() << "picking a language for a FIFO blocked";
    }
    EXPECT_EQ(result.get(), -1);

    const std::string named = m_files.file("pipe.c");
    ASSERT_EQ(::mkfifo(named.c_str(), 0600), 0);
    EXPECT_EQ(Pick(named), C);
}

}  // namespace
