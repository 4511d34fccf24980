// The files of the maker's download site as the program reads them: the index
// of download locations, the version file, the list of ready-made tickets,
// and the rule that turns a "not found" page into a failed download.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/Data.h"
#include "online/Aggiornamenti.h"

using namespace calvendo;

namespace {

TArchiviInternet Programma(int versione = 122) {
  TArchiviInternet a;
  a.NumeroVersione = versione;
  return a;
}

}  // namespace

// Only a line feed with no carriage return right before it gains one, and a lone carriage return
// stays as it is. In "a\r\n\nb\rc" the first line feed keeps its pair, the second becomes "\r\n",
// and the "\r" before c is unchanged.
TEST(FineRiga, EveryLoneLineFeedGetsItsCarriageReturn) {
  const std::vector<std::pair<std::string, std::string>> casi = {
      {"a\nb\n", "a\r\nb\r\n"},
      {"a\r\nb", "a\r\nb"},
      {"\n\nx", "\r\n\r\nx"},
      {"a\r\n\nb\rc", "a\r\n\r\nb\rc"},
      {"", ""},
  };
  for (const auto& [testo, atteso] : casi) EXPECT_EQ(ConvertiFineRiga(testo), atteso) << testo;
}

// A line end at the very end of the text adds no empty last line, but an empty line between two
// line ends is kept. So "a\r\n\r\nb\r\n" gives three lines, and empty text gives none.
TEST(FineRiga, LinesEndAtAnyOfTheThreeLineEnds) {
  EXPECT_EQ(RigheTesto("a\r\nb\nc\rd"), (std::vector<std::string>{"a", "b", "c", "d"}));
  EXPECT_EQ(RigheTesto("a\r\n\r\nb\r\n"), (std::vector<std::string>{"a", "", "b"}));
  EXPECT_TRUE(RigheTesto("").empty());
}

// The version number's hundreds are the whole part and the rest is two decimals with trailing
// zeros dropped: 122 gives "1.22", 120 gives "1.2", 205 gives "2.05", and 100 loses the point
// altogether. The section key has no spaces and is lower case, while the version-file key keeps
// the space and ends in "=".
TEST(Indice, TheSectionKeyIsNameAndVersionLowerCaseWithoutSpaces) {
  EXPECT_EQ(TestoVersioneIndice(122), "1.22");
  EXPECT_EQ(TestoVersioneIndice(120), "1.2");
  EXPECT_EQ(TestoVersioneIndice(100), "1");
  EXPECT_EQ(TestoVersioneIndice(205), "2.05");
  EXPECT_EQ(ChiaveSezioneIndice(Programma(122)), "quorvanecalvendo1.22");
  EXPECT_EQ(ChiaveVersione(Programma(122)), "quorvane calvendo1.22=");
}

TEST(Indice, OnlyTheProgramsSectionIsReadUpToTheFirstEmptyLine) {
  // Another program and another version come first; keys in any case; the
  // first of each key wins; the empty line closes the section.
  const std::string indice =
      "[QuorvaneTotogol1.22]\n"
      "archiviurl=http://altro/archivi\n"
      "\n"
      "[QuorvaneCalvendo1.21]\n"
      "archiviurl=http://vecchio/archivi\n"
      "\n"
      "[QuorvaneCalvendo1.22]\n"
      "ArchiviURL= http://Sito/Archivi/ \n"
      "schedinaurl=http://sito/schedine\n"
      "archiviurl=http://secondo/archivi\n"
      "UPDATEURL=http://sito/update\n"
      "campionatiurl=http://sito/campionati\n"
      "updatesize=4812345\n"
      "updatesha256=ABCDEF0123456789abcdef0123456789ABCDEF0123456789abcdef0123456789\n"
      "\n"
      "schedinaurl=http://dopo/schedine\n";
  TArchiviInternet a = Programma(122);
  // Sections for another program or another version are skipped. The value's surrounding spaces
  // are trimmed but its case is kept, while the digest is lowered. The second archiviurl and the
  // schedinaurl after the empty line are both ignored.
  ASSERT_TRUE(LeggiSezioneIndice(ConvertiFineRiga(indice), a));
  EXPECT_EQ(a.ArchiviURL, "http://Sito/Archivi/");
  EXPECT_EQ(a.SchedinaURL, "http://sito/schedine");
  EXPECT_EQ(a.UpdateURL, "http://sito/update");
  EXPECT_EQ(a.CampionatiURL, "http://sito/campionati");
  EXPECT_EQ(a.DimensioneAggiornamento, 4812345u);
  EXPECT_EQ(a.Sha256Aggiornamento,
            "abcdef0123456789abcdef0123456789abcdef0123456789abcdef0123456789");

  // The same file with bare line feeds reads the same.
  TArchiviInternet b = Programma(122);
  // The same text without converted line ends gives the same fields.
  ASSERT_TRUE(LeggiSezioneIndice(indice, b));
  EXPECT_EQ(b.ArchiviURL, a.ArchiviURL);
  EXPECT_EQ(b.CampionatiURL, a.CampionatiURL);
}

TEST(Indice, ASectionWithOnlyTheArchiveAddressIsValid) {
  TArchiviInternet a = Programma(122);
  a.UpdateURL = "http://prima";
  a.Sha256Aggiornamento = std::string(64, 'a');
  // A header line without square brackets still opens the section. Fields absent from the section
  // are cleared, not kept from before, so the update address and digest set above come back empty.
  ASSERT_TRUE(LeggiSezioneIndice("quorvanecalvendo1.22\r\narchiviurl=http://h/a\r\n", a));
  EXPECT_EQ(a.ArchiviURL, "http://h/a");
  EXPECT_TRUE(a.SchedinaURL.empty());
  EXPECT_TRUE(a.UpdateURL.empty());
  EXPECT_TRUE(a.CampionatiURL.empty());
  EXPECT_FALSE(a.DimensioneAggiornamento.has_value());
  EXPECT_TRUE(a.Sha256Aggiornamento.empty());
}

TEST(Indice, NoSectionOrNoAddressIsNotValid) {
  TArchiviInternet a = Programma(122);
  a.ArchiviURL = "http://prima";
  EXPECT_FALSE(LeggiSezioneIndice("quorvanecalvendo1.23\narchiviurl=http://h/a\n", a));
  // A failed read leaves the fields that were there untouched.
  EXPECT_EQ(a.ArchiviURL, "http://prima");
  // Keys not at the start of the line, an empty line right after the key,
  // only the update's figures: no address.
  EXPECT_FALSE(LeggiSezioneIndice("quorvanecalvendo1.22\n archiviurl=http://h\n", a));
  // An empty line right after the header closes the section before any key is read.
  EXPECT_FALSE(LeggiSezioneIndice("quorvanecalvendo1.22\n\narchiviurl=http://h\n", a));
  // A size alone does not make the section valid, while the next test shows that an update address
  // alone does.
  EXPECT_FALSE(LeggiSezioneIndice("quorvanecalvendo1.22\nupdatesize=12\n", a));
  EXPECT_FALSE(LeggiSezioneIndice("", a));
}

TEST(Indice, AMalformedSizeOrDigestCountsAsNone) {
  const std::vector<std::pair<std::string, std::string>> casi = {
      {"updatesize=12kb", "updatesha256=" + std::string(63, 'a')},
      {"updatesize=-5", "updatesha256=" + std::string(64, 'g')},
      {"updatesize=", "updatesha256=" + std::string(65, 'a')},
  };
  // Each case is a bad size paired with a digest that is either the wrong length or not
  // hexadecimal. The section still reads as valid, because the update address is there, and only
  // the two bad figures are dropped.
  for (const auto& [dimensione, digest] : casi) {
    TArchiviInternet a = Programma(122);
    ASSERT_TRUE(LeggiSezioneIndice(
        "quorvanecalvendo1.22\nupdateurl=http://u\n" + dimensione + "\n" + digest + "\n", a));
    EXPECT_FALSE(a.DimensioneAggiornamento.has_value()) << dimensione;
    EXPECT_TRUE(a.Sha256Aggiornamento.empty()) << digest;
  }
}

TEST(Versione, TheUpdateFileIsNamedAfterTheProgramsKey) {
  const TArchiviInternet a = Programma(122);
  // The key is matched without regard to case, and the file name is trimmed of spaces. The 1.21
  // line does not match the program's 1.22 key.
  EXPECT_EQ(NomeFileAggiornamento("quorvane calvendo1.21=Vecchio121.exe\r\n"
                                  "Quorvane Calvendo1.22= QCalvSetup186.exe \r\n",
                                  a),
            "QCalvSetup186.exe");
  // Without the space the key does not match, so no name is found.
  EXPECT_EQ(NomeFileAggiornamento("quorvanecalvendo1.22=senza-spazio.exe\n", a), "");
  EXPECT_EQ(NomeFileAggiornamento("", a), "");
  // A name that would leave the update folder is no name.
  EXPECT_EQ(NomeFileAggiornamento("quorvane calvendo1.22=../../bin/setup186.exe\n", a), "");
  // An empty value also gives no name.
  EXPECT_EQ(NomeFileAggiornamento("quorvane calvendo1.22=\n", a), "");
}

TEST(Versione, TheAvailableVersionComesFromTheFileName) {
  const std::vector<std::pair<std::string, std::string>> casi = {
      {"QCalvSetup186.exe", "1.86"},
      {"setup185.tar.gz", "1.85"},
      {"setup100.exe", "1.0"},
      {"200.exe", "2.0"},
      {"ab.exe", ""},
      {"setupabc.exe", ""},
      {"setup186", ""},
  };
  // The digits before the first dot give the version. 186 gives "1.86", while 100 and 200 give
  // "1.0" and "2.0", unlike the index key where 100 is plain "1". A name with no digits, or with
  // no dot at all, gives empty text.
  for (const auto& [nome, versione] : casi) EXPECT_EQ(VersioneDisponibile(nome), versione) << nome;
}

TEST(Versione, AnUpdateIsOfferedOnlyForANewerVersion) {
  // The current version uses the same form as the file name, so both sides compare alike.
  EXPECT_EQ(VersioneAttuale(185), "1.85");
  EXPECT_EQ(VersioneAttuale(100), "1.0");
  EXPECT_TRUE(AggiornamentoDisponibile(VersioneAttuale(185), VersioneDisponibile("set186.exe")));
  EXPECT_FALSE(AggiornamentoDisponibile(VersioneAttuale(185), VersioneDisponibile("set185.exe")));
  EXPECT_FALSE(AggiornamentoDisponibile(VersioneAttuale(185), VersioneDisponibile("set184.exe")));
  // A file name with no version offers no update.
  EXPECT_FALSE(AggiornamentoDisponibile(VersioneAttuale(185), VersioneDisponibile("setup.exe")));
}

TEST(ListaSchedine, EachLineGivesContestDateAndFile) {
  std::vector<TSchedinaInternet> lista;
  // The empty line is skipped, and the last line is read even without a line end. Fields may be
  // split by runs of spaces or a tab. "1 3" reads as contest 13, the two-digit year 08 becomes
  // 2008, and the file name keeps its inner space and case but loses trailing spaces.
  ASSERT_TRUE(
      LeggiListaSchedine(" 12 15/03/2008 sch12.bsc\r\n"
                         "\r\n"
                         "1 3   1/4/08   Schedina 13.Bsc  \n"
                         "140 31/12/2009\tx.bsc",
                         lista));
  ASSERT_EQ(lista.size(), 3u);
  EXPECT_EQ(lista[0],
            (TSchedinaInternet{12, "15/03/2008", DataDaGiorno(2008, 3, 15), "sch12.bsc"}));
  EXPECT_EQ(lista[1],
            (TSchedinaInternet{13, "1/4/08", DataDaGiorno(2008, 4, 1), "Schedina 13.Bsc"}));
  EXPECT_EQ(lista[2], (TSchedinaInternet{140, "31/12/2009", DataDaGiorno(2009, 12, 31), "x.bsc"}));
}

TEST(ListaSchedine, ALineThatCannotBeReadRefusesTheList) {
  const std::vector<std::string> righe = {
      "ab 15/03/2008 s.bsc",      // no contest number
      "    15/03/2008 s.bsc",     // blank contest number
      " 12 31/02/2008 s.bsc",     // no such day
      " 12 15/03 s.bsc",          // not a date
      " 12 15/03/2008",           // no file name
      " 12 15/03/2008 ../s.bsc",  // a file outside the tickets folder
      " 12 15/03/2008 a\\b.bsc", " 12",
  };
  for (const std::string& riga : righe) {
    // The list starts with one entry so the test can show that a refused list leaves the caller's
    // list as it was. Not even the good first line is added.
    std::vector<TSchedinaInternet> lista = {{1, "01/01/2000", 0.0, "prima.bsc"}};
    std::string errore;
    EXPECT_FALSE(LeggiListaSchedine(" 10 01/02/2008 buona.bsc\n" + riga + "\n", lista, &errore))
        << riga;
    EXPECT_EQ(lista.size(), 1u) << riga;
    EXPECT_EQ(lista[0].NomeFile, "prima.bsc");
    EXPECT_NE(errore.find("riga 2"), std::string::npos) << errore;
  }
}

TEST(Risposta, NotFoundInAnyCaseOrAnEmptyBodyIsAFailedDownload) {
  const std::vector<std::pair<std::string, bool>> casi = {
      {"<html><body>404 Not Found</body></html>", false},
      {"NOT FOUND", false},
      {"file nOt FoUnD here", false},
      {"", false},
      {"notfound", true},
      {"found", true},
      {std::string("\x00\x01not", 5), true},
  };
  // "not found" with one space matches in any case anywhere in the body, while "notfound" does not
  // match. Bytes with value zero in the body do not stop the check.
  for (const auto& [corpo, valido] : casi) EXPECT_EQ(RispostaValida(corpo), valido) << corpo;
}

TEST(Risposta, TheWordsAreFoundAcrossThePiecesOfTheBody) {
  TControlloRisposta c;
  // The words are split over several pieces, with an empty piece among them, and are still found.
  for (const char* pezzo : {"abc", "<h1>No", "t F", "", "o", "und</h1>"}) c.Aggiungi(pezzo);
  EXPECT_TRUE(c.NotFound());
  EXPECT_FALSE(c.Valida());

  TControlloRisposta d;
  // The pieces join to "not foux nd", which holds no match. Byte() counts every byte added: 3 + 1
  // + 3 + 4 = 11.
  for (const char* pezzo : {"not", " ", "fou", "x nd"}) d.Aggiungi(pezzo);
  EXPECT_TRUE(d.Valida());
  EXPECT_EQ(d.Byte(), 11u);
}
