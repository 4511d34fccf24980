/*
 * Checks the startup pieces. It covers the version number shown as text, and the folder layout
 * derived from four base places and how those folders are created. A failure to create a folder
 * must be reported by name. The last test covers the program context: while it exists, column
 * lists read their settings from it, and once it is destroyed the defaults come back.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "document/Contesto.h"
#include "model/Cartelle.h"
#include "model/ListaColonne.h"
#include "model/Versione.h"
#include "tests/Aiuti.h"

using namespace calvendo;
using calvendo::test::TCartellaTemporanea;

TEST(Avvio, VersionText) {
  // Hundredths are shown as two digits unless they are zero: 122 gives "1.22", 105 gives "1.05"
  // and 100 gives "1.0".
  EXPECT_EQ(TestoVersione(122), "1.22");
  EXPECT_EQ(TestoVersione(100), "1.0");
  EXPECT_EQ(TestoVersione(200), "2.0");
  EXPECT_EQ(TestoVersione(105), "1.05");
  EXPECT_EQ(TestoVersione(), "1.22");
}

TEST(Avvio, FoldersAreBuiltOnTheDesktopPlaces) {
  TCartellaTemporanea dir;
  // The base places are given in the order program, configuration, documents and shared data, as
  // the expected paths show.
  const TCartelle c =
      CostruisciCartelle({dir / "prog", dir / "config", dir / "Documenti", dir / "dati"});
  EXPECT_EQ(c.Configurazione, dir / "config" / "Quorvane" / "Quorvane Calvendo");
  EXPECT_EQ(c.Sistemi, dir / "Documenti" / "Quorvane" / "Quorvane Calvendo" / "Sistemi");
  EXPECT_EQ(c.Quadri, dir / "Documenti" / "Quorvane" / "Quorvane Calvendo" / "QUADRI");
  EXPECT_EQ(c.AgendaGiocate, dir / "dati" / "Quorvane" / "Shared" / "Agenda Delle Giocate");
  EXPECT_EQ(c.Immagini(), dir / "prog" / "Immagini");

  std::string errore;
  ASSERT_TRUE(CreaCartelleAvvio(c, errore)) << errore;
  for (const auto* p :
       {&c.Configurazione, &c.Documenti, &c.Sistemi, &c.Colonne, &c.Schedine, &c.Ridotti,
        &c.ArchivioGiocate, &c.DatiCondivisi, &c.DBClienti, &c.AgendaGiocate}) {
    EXPECT_TRUE(std::filesystem::is_directory(*p)) << *p;
  }
  // Quadri is left out at startup and created only when needed.
  EXPECT_FALSE(std::filesystem::exists(c.Quadri));  // made by its condition when needed
  EXPECT_TRUE(CreaCartelleAvvio(c, errore)) << "a second start finds them in place";
  // With no base places at all, the program folder is the current directory ".".
  EXPECT_EQ(CostruisciCartelle({}).Programma, ".");
}

TEST(Avvio, AFolderThatCannotBeCreatedIsReportedByName) {
  TCartellaTemporanea dir;
  const TCartelle c =
      CostruisciCartelle({dir / "prog", dir / "config", dir / "Documenti", dir / "dati"});
  // A file where the documents folder should be.
  std::filesystem::create_directories(c.Documenti.parent_path());
  // A plain file in place of the documents folder makes creation fail, and the error text must
  // contain part of that folder's path.
  std::ofstream(c.Documenti) << "non sono una cartella";
  std::string errore;
  EXPECT_FALSE(CreaCartelleAvvio(c, errore));
  EXPECT_NE(errore.find("Quorvane Calvendo"), std::string::npos) << errore;
}

TEST(Avvio, TheContextFeedsTheColumnLists) {
  TCartellaTemporanea dir;
  const auto c = CostruisciCartelle({dir / "p", dir / "c", dir / "d", dir / "l"});
  {
    // The context lives only in this scope. While it exists, AmbienteColonne() returns it, and a
    // new list sees changes to its settings.
    TContestoProgramma contesto(c);
    EXPECT_FALSE(contesto.DisegnoAbilitato);
    EXPECT_FALSE(contesto.StopEnumerazione);
    EXPECT_EQ(contesto.FontStampa.Nome, "Courier New");
    EXPECT_EQ(contesto.FontStampa.Punti, 10);
    EXPECT_EQ(contesto.Elaborazione.FileDestinatario, (c.Colonne / "Destinazione.Bcl").string());
    contesto.Elaborazione.LunghezzaColonna = 9;
    contesto.Configurazione.CostoColonna = 0.25;
    EXPECT_EQ(&AmbienteColonne(), &contesto);
    T_GestoreListaColonne lista;  // a list of the program follows its settings
    EXPECT_EQ(lista.Ambiente().LunghezzaColonna(), 9);
    EXPECT_EQ(lista.Ambiente().CostoColonna(), 0.25);
  }
  EXPECT_EQ(AmbienteColonne().LunghezzaColonna(), 7);  // back to the defaults
}
