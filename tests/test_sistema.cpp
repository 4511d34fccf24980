// The system document: its file, record by record, its clearing, and the
// development of its forecast, column file and archive.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>

#include "archive/ArchivioColonne.h"
#include "conditions/CondizioniSegni.h"
#include "conditions/CondizioniValori.h"
#include "document/Contesto.h"
#include "document/Sistema.h"
#include "model/Enumerazione.h"
#include "model/Memoria.h"
#include "tests/Aiuti.h"

using namespace calvendo;
using calvendo::test::Colonne;
using calvendo::test::Elenco;
using calvendo::test::P;
using calvendo::test::TCartellaTemporanea;

namespace {

// The program around a system: folders in the test folder and a statistics
// window over the whole archive.
class Proprietario : public TProprietarioSemplice {
 public:
  // Both folders sit under the given directory and are created at once, so saving and developing
  // under the default names has somewhere to write. Finestra points at the member classe, so that
  // pointer is valid only while this object lives. The window covers years 1900 to 3000 and
  // numbers 0 to 255, which takes in every contest the archive can hold.
  explicit Proprietario(const std::filesystem::path& cartella)
      : TProprietarioSemplice(cartella / "Sistemi", cartella / "Colonne") {
    std::filesystem::create_directories(Sistemi);
    std::filesystem::create_directories(Colonne);
    classe.Anno = {1900, 3000};
    classe.Numero = {0, 255};
    Finestra = &classe;
  }
  T_RicercaConcorso classe;
};

// The stream is binary, so the bytes come back exactly as stored, with no newline translation.
// That is what the offset checks below rely on.
std::string Leggi(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The temporary stream is destroyed at the end of the statement, which flushes and closes it. The
// file is therefore complete before the next line reads or loads it. trunc drops any longer
// earlier content.
void Scrivi(const std::filesystem::path& p, const std::string& byte) {
  std::ofstream(p, std::ios::binary | std::ios::trunc) << byte;
}

// The offset of the first byte where two files differ; npos when equal.
std::size_t Differenza(const std::string& a, const std::string& b) {
  // The four-iterator form stops at the shorter string. When one string is a prefix of the other,
  // the result is the shorter length: "abc" against "abcd" gives 3, not npos.
  const auto m = std::mismatch(a.begin(), a.end(), b.begin(), b.end());
  if (m.first == a.end() && m.second == b.end()) return std::string::npos;
  return static_cast<std::size_t>(m.first - a.begin());
}

// Copies four bytes in host byte order. Using memcpy avoids an unaligned int read at an odd
// offset. The caller must keep pos + 4 within the string.
std::int32_t Int32(const std::string& b, std::size_t pos) {
  std::int32_t v = 0;
  std::memcpy(&v, b.data() + pos, 4);
  return v;
}

// at() throws std::out_of_range past the end, so a wrong offset fails the test instead of reading
// beyond the buffer.
std::uint8_t Byte(const std::string& b, std::size_t pos) {
  return static_cast<std::uint8_t>(b.at(pos));
}

// Matches a column plays.
int Partite(const T_Colonna& c) {
  int n = 0;
  for (int p : kPosizioniPartite) {
    n += p <= 20 ? c.Segni[static_cast<std::size_t>(p)] != 0
                 : c.Risultati[static_cast<std::size_t>(p - 20)] != 0;
  }
  return n;
}

// Counts only positions 1-20 whose stored mark equals segno exactly, so a slot holding any other
// value, a combination included, is not counted.
int Quanti(const T_Colonna& c, std::uint8_t segno) {
  int n = 0;
  for (int p = 1; p <= 20; ++p) n += c.Segni[static_cast<std::size_t>(p)] == segno;
  return n;
}

T_NumeroDiSegni& NumeroDiSegni(Proprietario& o) {
  // Slot 1 of the current manager list. The reference dynamic_cast throws std::bad_cast if that
  // slot holds another kind of condition. After RicreaCondizionamenti the reference must be taken
  // again.
  return dynamic_cast<T_NumeroDiSegni&>(*o.Condizionamenti->Gestore.ListaCondizioni[1]);
}

// Accepts only columns with two or three "1".
void DueOTreUno(Proprietario& o) {
  // Edits the manager currently owned by o, so it must be called again after
  // o.RicreaCondizionamenti or a Clear replaces the managers.
  for (int v : {2, 3}) NumeroDiSegni(o).Quantita(0).ImpostaStato(true, v, kAccettato);
}

// Reference filter that mirrors DueOTreUno over Elenco. It keeps Elenco's order, so tests reverse
// it where the development lists the last column first.
std::vector<T_Colonna> ConDueOTreUno(const T_Colonna& f, int l) {
  std::vector<T_Colonna> v;
  for (const auto& c : Elenco(f, l)) {
    const int n = Quanti(c, kSegno1);
    if (n == 2 || n == 3) v.push_back(c);
  }
  return v;
}

// One AggiornaCond call as received: whether it was a full report, the total, the columns kept and
// the columns examined.
struct Rapporto {
  bool tutto;
  std::int64_t totali, tenute, esaminate;
};

// Progress sink that records each report and counts message pumps and terminations. The two
// optional callbacks let a test act in the middle of a development, for example to cancel it or to
// look for a temporary file.
class Registro final : public IProgressoSviluppo {
 public:
  std::vector<Rapporto> rapporti;
  int messaggi = 0;
  int termina = 0;
  std::function<void()> aOgniMessaggio;
  std::function<void()> aOgniRapporto;
  void AggiornaCond(bool tutto, std::int64_t totali, std::int64_t tenute,
                    std::int64_t esaminate) override {
    rapporti.push_back({tutto, totali, tenute, esaminate});
    if (aOgniRapporto) aOgniRapporto();
  }
  void ElaboraMessaggi() override {
    ++messaggi;
    if (aOgniMessaggio) aOgniMessaggio();
  }
  void Termina() override { ++termina; }
};

// Stores each notice text in arrival order, so tests read back() for the most recent one.
class Avvisi final : public IAvvisi {
 public:
  std::vector<std::string> testi;
  void Mostra(TipoAvviso, std::string_view testo) override { testi.emplace_back(testo); }
};

// Fifteen space-separated entries parsed by P. It is developed at lengths 7, 8 and 9 below.
const char* const kPronostico = "1X 1X2 X2 1 12 X 1X2 2 1X . X2 1 0-0+A . .";

// Offsets counted from the end of a file saved with columns.
constexpr std::size_t kCoda = 1 + kDimensioneLogo;  // record 15 and logo

// Everything a system file carries, set to something other than its default.
void Riempi(T_Sistema& s, Proprietario& o) {
  // Every value here differs from what a fresh T_Sistema holds, so a field that is lost on save or
  // load shows up as a byte difference on the resave.
  s.NumeroConcorso = 37;
  s.Schedina[1].SquadraCasa.Imposta("Juventus");
  s.Schedina[1].SquadraFuoriCasa.Imposta("Torino");
  // A non-ASCII team name. It must come back unchanged after the round trip.
  s.Schedina[23].SquadraCasa.Imposta("Città di Castello");
  s.Pronostico = P(kPronostico);
  s.Valori[2].SegnoX = 12;
  s.Picchetto[11].Segno2 = 45;
  // Conditions of several families, links and super links.
  DueOTreUno(o);
  // Slot 14 holds a T_DistanzaSegni. Its rule uses kRecupero with an extra argument of 3 and is
  // tagged with link code 'C', which ties it to link C configured below.
  auto& ds = dynamic_cast<T_DistanzaSegni&>(*o.Condizionamenti->Gestore.ListaCondizioni[14]);
  ds.Segno(2, 1).ImpostaStato(true, 4, kRecupero, 3);
  ds.Segno(2, 1).Pt.LinkCode = 'C';
  // The new condition is built against the same manager and then moved into the list of the
  // multiple conditioner in slot 6. After the move sc is null and must not be used.
  auto sc = std::make_unique<T_SegniConsecutivi>(o.Condizionamenti->Gestore);
  sc->Segno = kSegno2;
  sc->Consecutivita().ImpostaStato(true, 2, kAccettato);
  dynamic_cast<T_CondizionatoreMultiplo&>(*o.Condizionamenti->Gestore.ListaCondizioni[6])
      .Lista.AggiungeCondizione(std::move(sc));
  // Same pattern for a value condition limited to matches 3 and 12, appended to the multiple
  // conditioner in slot 8.
  auto va = std::make_unique<T_CondValori>(o.Condizionamenti->Gestore);
  va->Partite[3] = true;
  va->Partite[12] = true;
  dynamic_cast<T_CondizionatoreMultiplo&>(*o.Condizionamenti->Gestore.ListaCondizioni[8])
      .Lista.AggiungeCondizione(std::move(va));
  o.Condizionamenti->Link.Rec('C')->ErroriTotaliAmmessi.ImpostaStato(true, 1, kAccettato);
  // ListaSuperLink[0] exists only after AggiungiSuperLink, so this order of calls is required.
  o.Condizionamenti->SuperLink.AggiungiSuperLink();
  o.Condizionamenti->SuperLink.ListaSuperLink[0]->Livelli.ImpostaStato(true, 3, kAccettato);
  o.Condizionamenti->SuperLink.ListaSuperLink[0]->LinkSelezionate[2] = true;
  // Settings, comment, participants, logo.
  s.Sorgente.Provenienza = kProvenienzaFile;
  s.Sorgente.FileSorgente = "/percorso/Sorgente mia.Bcl";
  s.Elaborazione.UsaCondizionamenti = false;
  s.Elaborazione.SalvaAutomaticamente = true;
  s.Elaborazione.FileDestinatario = "/percorso/Destinazione.Bcl";
  s.Elaborazione.UsaRicalcolo = true;
  s.Elaborazione.LunghezzaColonna = 8;
  s.Elaborazione.PartiteDaIndovinare = 10;
  s.Elaborazione.UsaAutoriduzione = true;
  // The file defaults for these two values are 100 and 100, as the empty-system test reads them.
  s.Elaborazione.Avanzate = {75, 250};
  // Three lines, one of them empty, and two with accented letters. The full round trip checks them
  // byte for byte as one-byte characters.
  s.Commento = {"Giornata più difficile", "", "è tutto"};
  TCliente a, b;
  a.Nome.Imposta("Mario Rossi");
  a.Telefono.Imposta("055 123");
  b.Nome.Imposta("Anna Bianchi");
  b.Indirizzo.Imposta("Via Roma 1");
  b.Note.Imposta("paga dopo");
  // Two clients but NumeroSoci 3. The list and the count are separate fields in the file, so both
  // must survive a reload.
  s.Soci.Lista = {a, b};
  s.Soci.NumeroSoci = 3;
  s.Soci.UsaNomi = true;
  s.LogoProspetto.Tipo = 3;
  s.LogoProspetto.SegniZodiacali = {2, 0, 0};
  s.LogoProspetto.NessunLogo = true;
  s.LogoProspetto.NomeFile.Imposta("Stemma");
  // Columns of the system's length (a reload develops them at that length).
  const auto elenco = Elenco(P(kPronostico), 8);
  for (std::size_t i = 0; i < 5; ++i) s.ListaColonne.AggiungiColonna(elenco[i * 7]);
}

}  // namespace

TEST(SistemaFile, AnEmptySystemIsWrittenRecordByRecordAndReadBackExactly) {
  TCartellaTemporanea dir;
  Proprietario o(dir.Percorso());
  T_Sistema s(o);
  EXPECT_EQ(s.NomeSistema, (dir / "Sistemi" / "SENZANOME.BVS").string());
  EXPECT_TRUE(s.PrimaVoltaSN);
  s.NomeSistema = (dir / "vuoto.Bvs").string();
  s.Modificato = true;
  // A successful Salva clears Modificato, as the next check shows.
  ASSERT_TRUE(s.Salva());
  EXPECT_FALSE(s.Modificato);
  const std::string b = Leggi(dir / "vuoto.Bvs");

  // Records 1-6 from the start.
  EXPECT_EQ(Int32(b, 0), 122);
  EXPECT_EQ(Int32(b, 4), 1);
  EXPECT_EQ(b.substr(8, 1860 + 40 + 240 + 240), std::string(2380, '\0'));
  EXPECT_EQ(Byte(b, 2388), 1) << "the conditions begin with the code of slot 1";
  // Records 10-15 from the end: an empty system with columns on ends with
  // the record 12 terminator, no participant, the default logo and the byte 1.
  const std::size_t n = b.size();
  EXPECT_EQ(Byte(b, n - 1), 1);
  const std::string logo = b.substr(n - kCoda, kDimensioneLogo);
  EXPECT_EQ(logo.substr(0, 4), std::string("\x01\x01\x08\x00", 4));
  EXPECT_EQ(logo.substr(4), std::string(51, '\0'));
  // With no clients, the participants take 9 bytes: a count of 0, NumeroSoci as int32 (1), then
  // UsaNomi as one byte (0).
  const std::size_t soci = n - kCoda - 9;
  EXPECT_EQ(Int32(b, soci), 0);
  EXPECT_EQ(Int32(b, soci + 4), 1);
  EXPECT_EQ(Byte(b, soci + 8), 0);
  // The comment section ends with a -1 int32 right before the participants. With no lines it is
  // only that -1.
  EXPECT_EQ(Int32(b, soci - 4), -1) << "no comment line";
  // The processing block has a fixed size. Its layout: flags at +0 and +1, a one-byte length at +2
  // followed by the destination path, UsaRicalcolo at +258, LunghezzaColonna at +259,
  // PartiteDaIndovinare at +263, UsaAutoriduzione at +267, and the two Avanzate values at +268 and
  // +272.
  const std::size_t elab = soci - 4 - kDimensioneElaborazione;
  EXPECT_EQ(Byte(b, elab), 1);      // UsaCondizionamenti
  EXPECT_EQ(Byte(b, elab + 1), 0);  // SalvaAutomaticamente
  const std::string dest = (dir / "Colonne" / "Destinazione.Bcl").string();
  // The length is a single byte, so this comparison works only while the temporary path is shorter
  // than 256 bytes.
  EXPECT_EQ(static_cast<std::size_t>(Byte(b, elab + 2)), dest.size());
  EXPECT_EQ(b.substr(elab + 3, dest.size()), dest);
  EXPECT_EQ(Byte(b, elab + 258), 0);  // UsaRicalcolo
  EXPECT_EQ(Int32(b, elab + 259), 7);
  EXPECT_EQ(Int32(b, elab + 263), 8);
  EXPECT_EQ(Byte(b, elab + 267), 0);  // UsaAutoriduzione
  EXPECT_EQ(Int32(b, elab + 268), 100);
  EXPECT_EQ(Int32(b, elab + 272), 100);
  // The source block precedes the processing block: one byte for Provenienza, then a one-byte
  // length and the path.
  const std::size_t sorg = elab - kDimensioneSorgente;
  const std::string fonte = (dir / "Colonne" / "Sorgente.Bcl").string();
  EXPECT_EQ(Byte(b, sorg), 1);
  EXPECT_EQ(static_cast<std::size_t>(Byte(b, sorg + 1)), fonte.size());
  EXPECT_EQ(b.substr(sorg + 2, fonte.size()), fonte);

  // The second owner uses another folder, so the load depends only on the file. Resaving must give
  // back the same bytes.
  TCartellaTemporanea dir2;
  Proprietario o2(dir2.Percorso());
  T_Sistema t(o2);
  t.Modificato = true;
  ASSERT_TRUE(t.Carica(dir / "vuoto.Bvs"));
  EXPECT_FALSE(t.Modificato);
  // A loaded system counts as developed even when it brings no columns.
  EXPECT_TRUE(t.SviluppoEffettuato);
  EXPECT_EQ(t.ListaColonne.NumeroDiColonne, 0);
  t.NomeSistema = (dir / "vuoto2.Bvs").string();
  ASSERT_TRUE(t.Salva());
  EXPECT_EQ(Differenza(Leggi(dir / "vuoto2.Bvs"), b), std::string::npos);
}

TEST(SistemaFile, AFullSystemRoundTripsByteForByte) {
  TCartellaTemporanea dir;
  Proprietario o(dir.Percorso());
  T_Sistema s(o);
  Riempi(s, o);
  s.NomeSistema = (dir / "pieno.Bvs").string();
  ASSERT_TRUE(s.Salva()) << s.UltimoErrore;
  const std::string b = Leggi(dir / "pieno.Bvs");

  // The tail: logo, record 15, five columns.
  const std::size_t n = b.size();
  const auto colonne = Colonne(s.ListaColonne);
  ASSERT_EQ(colonne.size(), 5u);
  for (std::size_t i = 0; i < 5; ++i) {
    // Compares the raw 40-byte memory of each T_Colonna with its stored record, so the file stores
    // columns exactly as they sit in memory.
    EXPECT_EQ(std::memcmp(b.data() + n - 200 + i * 40, &colonne[i], 40), 0) << i;
  }
  EXPECT_EQ(Byte(b, n - 201), 1);
  const std::size_t logo = n - 201 - kDimensioneLogo;
  // The logo fields set in Riempi, followed by NomeFile as a one-byte length (6) and its text.
  EXPECT_EQ(b.substr(logo, 4), std::string("\x03\x02\x00\x01", 4));
  EXPECT_EQ(Byte(b, logo + 4), 6);
  EXPECT_EQ(b.substr(logo + 5, 6), "Stemma");
  // Participants: count, two 324-byte clients stored Nome, Telefono,
  // Indirizzo, Note, then NumeroSoci and UsaNomi.
  const std::size_t soci = logo - (4 + 2 * 324 + 4 + 1);
  EXPECT_EQ(Int32(b, soci), 2);
  EXPECT_EQ(b.substr(soci + 4, 12), "\x0bMario Rossi");
  EXPECT_EQ(b.substr(soci + 4 + 81, 8),
            "\x07"
            "055 123");
  EXPECT_EQ(b.substr(soci + 4 + 324 + 162, 11), "\x0aVia Roma 1");
  EXPECT_EQ(b.substr(soci + 4 + 324 + 243, 10), "\x09paga dopo");
  EXPECT_EQ(Int32(b, soci + 4 + 648), 3);
  EXPECT_EQ(Byte(b, soci + 4 + 652), 1);
  // Comment: three lines in Windows-1252, then -1.
  const std::string commento = std::string("\x16\0\0\0", 4) + "Giornata pi\xf9 difficile" +
                               std::string(4, '\0') + std::string("\x07\0\0\0", 4) + "\xe8 tutto" +
                               std::string("\xff\xff\xff\xff", 4);
  EXPECT_EQ(b.substr(soci - commento.size(), commento.size()), commento);

  TCartellaTemporanea dir2;
  Proprietario o2(dir2.Percorso());
  T_Sistema t(o2);
  ASSERT_TRUE(t.Carica(dir / "pieno.Bvs")) << t.UltimoErrore;
  EXPECT_EQ(t.NumeroConcorso, 37);
  EXPECT_EQ(t.Schedina[23].SquadraCasa.Testo(), "Città di Castello");
  EXPECT_EQ(t.Commento, s.Commento);
  ASSERT_EQ(t.Soci.Lista.size(), 2u);
  EXPECT_EQ(t.Soci.Lista[1].Nome.Testo(), "Anna Bianchi");
  // Numero() reports 2, the two clients read back, although the stored NumeroSoci of 3 is kept, as
  // the byte-identical resave below shows.
  EXPECT_EQ(t.Soci.Numero(), 2);
  EXPECT_EQ(t.Elaborazione.LunghezzaColonna, 8);
  // The stored paths come back as written. They are not moved into the new owner's folders.
  EXPECT_EQ(t.Elaborazione.FileDestinatario, "/percorso/Destinazione.Bcl");
  EXPECT_EQ(t.Sorgente.FileSorgente, "/percorso/Sorgente mia.Bcl");
  EXPECT_EQ(Colonne(t.ListaColonne), colonne);
  EXPECT_EQ(t.LogoProspetto.NomeFile.Testo(), "Stemma");
  t.NomeSistema = (dir / "pieno2.Bvs").string();
  ASSERT_TRUE(t.Salva());
  // A byte-identical resave shows that every record was read back completely, the condition data
  // included.
  EXPECT_EQ(Differenza(Leggi(dir / "pieno2.Bvs"), b), std::string::npos) << b.size();
  // The conditions came back: the loaded manager judges like the saved one.
  o.Condizionamenti->Gestore.Prepara();
  o2.Condizionamenti->Gestore.Prepara();
  EXPECT_GT(o2.Condizionamenti->Gestore.NumeroCondizioniAttive(), 1);
  for (const auto& c : Elenco(P(kPronostico), 8)) {
    ASSERT_EQ(o2.Condizionamenti->Gestore.VerificaCondizioni(c),
              o.Condizionamenti->Gestore.VerificaCondizioni(c));
  }
}

TEST(SistemaFile, TheColumnSwitchDecidesTheTail) {
  TCartellaTemporanea dir;
  Proprietario o(dir.Percorso());
  T_Sistema s(o);
  // Keeps only the first three columns of the length-7 development.
  for (const auto& c : Elenco(P(kPronostico), 7)) {
    if (s.ListaColonne.NumeroDiColonne < 3) s.ListaColonne.AggiungiColonna(c);
  }
  s.NomeSistema = (dir / "con.Bvs").string();
  ASSERT_TRUE(s.Salva());
  // With SalvaComb off, both the switch byte and the columns are left out. The files must differ
  // by 1 + 3 × 40 = 121 bytes, and everything before that is a shared prefix.
  o.SalvaComb = false;
  s.NomeSistema = (dir / "senza.Bvs").string();
  ASSERT_TRUE(s.Salva());
  const std::string con = Leggi(dir / "con.Bvs"), senza = Leggi(dir / "senza.Bvs");
  ASSERT_EQ(con.size(), senza.size() + 1 + 3 * 40);
  EXPECT_EQ(Differenza(con.substr(0, senza.size()), senza), std::string::npos);

  // Without columns the file ends with the logo: the list loads empty.
  T_Sistema t(o);
  // t starts with one column, so a file without columns must empty the list rather than leave it
  // as it was.
  t.ListaColonne.AggiungiColonna(P(kPronostico));
  ASSERT_TRUE(t.Carica(dir / "senza.Bvs"));
  EXPECT_EQ(t.ListaColonne.NumeroDiColonne, 0);
  EXPECT_TRUE(t.SviluppoEffettuato);
  ASSERT_TRUE(t.Carica(dir / "con.Bvs"));
  EXPECT_EQ(Colonne(t.ListaColonne), Colonne(s.ListaColonne));

  // An empty list with the switch on adds the single byte 1.
  o.SalvaComb = true;
  // An empty list with the switch on writes only the byte 1 after the logo.
  s.ListaColonne.Clear();
  s.NomeSistema = (dir / "zero.Bvs").string();
  ASSERT_TRUE(s.Salva());
  EXPECT_EQ(Differenza(Leggi(dir / "zero.Bvs"), senza + "\x01"), std::string::npos);
}

// Everything a system holds, as its file with columns: two snapshots are equal
// exactly when the systems (and the program's conditions) are.
std::string Istantanea(T_Sistema& s, const std::filesystem::path& file) {
  // Saves under another name, then puts back the name and the Modificato flag that Salva changes.
  // Taking a snapshot therefore leaves the system observably the same. EXPECT_TRUE records a
  // failed save without aborting the caller.
  const std::string nome = s.NomeSistema;
  const bool modificato = s.Modificato;
  s.NomeSistema = file.string();
  EXPECT_TRUE(s.Salva());
  s.NomeSistema = nome;
  s.Modificato = modificato;
  return Leggi(file);
}

TEST(SistemaFile, ADamagedFileIsRefusedAndChangesNothing) {
  TCartellaTemporanea dir;
  Proprietario o(dir.Percorso());
  T_Sistema s(o);
  Riempi(s, o);
  s.NomeSistema = (dir / "pieno.Bvs").string();
  ASSERT_TRUE(s.Salva());
  const std::string b = Leggi(dir / "pieno.Bvs");
  // The byte right after the logo is the column switch. The five columns of 40 bytes follow it,
  // which is why 201 is subtracted from the size.
  const std::size_t fineLogo = b.size() - 201;
  const std::size_t soci = fineLogo - kDimensioneLogo - (4 + 2 * 324 + 4 + 1);

  // The system the user has open: another ticket, forecast, conditions and
  // columns, with unsaved changes.
  TCartellaTemporanea dir2;
  Proprietario o2(dir2.Percorso());
  T_Sistema t(o2);
  t.NumeroConcorso = 5;
  t.Schedina[2].SquadraCasa.Imposta("Genoa");
  t.Pronostico = P("1 X 2 1 . . 1 X 2 . . . 1-1 . .");
  DueOTreUno(o2);
  t.ListaColonne.AggiungiColonna(P("1 X 2 . . . 1 X 2 . . . 1-1 . ."));
  t.Commento = {"il mio"};
  t.Modificato = true;
  // Snapshot of the open system before any load attempt. Each refused load is compared against it.
  const std::string aperto = Istantanea(t, dir2 / "aperto.Bvs");
  // The managers in use: a refused file never replaces them.
  const TCondizionamenti* condizioni = o2.Condizionamenti.get();
  const std::string nome = t.NomeSistema;

  auto carica = [&](const std::string& contenuto, std::string* motivo = nullptr) {
    Scrivi(dir / "rotto.Bvs", contenuto);
    return t.Carica(dir / "rotto.Bvs", motivo);
  };
  // After a refusal the open system is exactly as it was; after a load it is
  // put back for the next case.
  auto controlla = [&](bool caricato, const std::string& caso) {
    if (caricato) {
      Scrivi(dir2 / "ripristino.Bvs", aperto);
      ASSERT_TRUE(t.Carica(dir2 / "ripristino.Bvs")) << caso;
      t.Modificato = true;
      t.NomeSistema = nome;
      condizioni = o2.Condizionamenti.get();
      return;
    }
    EXPECT_EQ(Differenza(Istantanea(t, dir2 / "dopo.Bvs"), aperto), std::string::npos) << caso;
    EXPECT_EQ(o2.Condizionamenti.get(), condizioni) << caso;
    EXPECT_TRUE(t.Modificato) << caso;
    EXPECT_EQ(t.NomeSistema, nome) << caso;
  };

  // Cut anywhere: before the participants the file is refused; inside the
  // participants or the logo it loads with the default ones and no columns;
  // after the column byte it loads only when it ends on a whole column.
  std::vector<std::size_t> tagli;
  // Cuts at every 61st byte, plus the record boundaries at 4, 8, 1868 (8 + 1860), 1908 (+40), 2148
  // (+240) and 2388 (+240), and one byte into the condition data. Further cuts fall in the 70
  // bytes before the logo ends, at and before the participants, and inside the second column.
  for (std::size_t i = 0; i < b.size(); i += 61) tagli.push_back(i);
  for (std::size_t r : {4u, 8u, 1868u, 1908u, 2148u, 2388u, 2389u}) tagli.push_back(r);
  for (std::size_t k = 1; k <= 70; ++k) tagli.push_back(fineLogo - k);
  for (std::size_t k = 0; k < 12; ++k) tagli.push_back(soci - k);
  for (std::size_t k = 1; k < 40; k += 6) tagli.push_back(fineLogo + 1 + 40 + k);
  for (std::size_t taglio : tagli) {
    // Expected to load: a cut from the start of the participants up to the end of the logo, or a
    // cut that ends on a whole column. For example, fineLogo + 1 (switch byte, no columns) and
    // fineLogo + 41 (one column) load, while fineLogo + 42 does not.
    const bool atteso = (taglio >= soci && taglio <= fineLogo) ||
                        (taglio > fineLogo && (taglio - fineLogo - 1) % 40 == 0);
    std::string motivo;
    const bool caricato = carica(b.substr(0, taglio), &motivo);
    EXPECT_EQ(caricato, atteso) << "cut at " << taglio;
    if (!caricato) {
      // A refusal message names the file, so it contains the folder path.
      EXPECT_NE(motivo.find(dir.Percorso().string()), std::string::npos) << motivo;
    }
    if (caricato && taglio < fineLogo) {
      // The participants read whole stay; cut inside them, the default ones.
      if (taglio < fineLogo - kDimensioneLogo) {
        EXPECT_TRUE(t.Soci.Lista.empty()) << taglio;
        EXPECT_EQ(t.Soci.NumeroSoci, 1) << taglio;
      } else {
        EXPECT_EQ(t.Soci.Lista.size(), 2u) << taglio;
      }
      EXPECT_EQ(t.LogoProspetto.Tipo, TLogoProspetto{}.Tipo) << taglio;
      EXPECT_EQ(t.ListaColonne.NumeroDiColonne, 0) << taglio;
      EXPECT_EQ(t.Pronostico, s.Pronostico) << taglio;
    }
    controlla(caricato, "cut at " + std::to_string(taglio));
  }

  // Files that are not systems at all.
  const std::string testo = "Questo non e' un sistema, solo un file di testo rinominato.\n";
  std::string immagine = "\x89PNG\r\n\x1a\n";
  // Bytes that look like an image: a header followed by 4000 bytes of (i × 37) mod 251. The other
  // cases are half of a real file and an empty file. Each must be refused and must leave t
  // untouched.
  for (int i = 0; i < 4000; ++i) immagine += static_cast<char>((i * 37) % 251);
  for (const auto& [caso, contenuto] :
       std::vector<std::pair<std::string, std::string>>{{"testo", testo},
                                                        {"immagine", immagine},
                                                        {"meta", b.substr(0, b.size() / 2)},
                                                        {"vuoto", ""}}) {
    EXPECT_FALSE(carica(contenuto)) << caso;
    controlla(false, caso);
  }

  struct Danno {
    const char* nome;
    std::size_t pos;
    std::int32_t valore;
    bool caricato;
  };
  // Walks back from the participants over the comment section: the -1 (4 bytes), "è tutto" (4 +
  // 7), the empty line (4) and the first line (4 + 22). The result is 45 bytes before soci, at the
  // first line's length.
  const std::size_t commento = soci - (4 + 22) - 4 - (4 + 7) - 4;
  // elab + 259 is LunghezzaColonna in the processing block, so writing 99 there gives a length no
  // column has.
  const std::size_t elab = commento - kDimensioneElaborazione;
  const Danno danni[] = {
      {"garbage in the condition records", 2389, -1, false},
      {"comment line longer than the file", commento, 0x7FFFFFF0, false},
      {"column length no column has", elab + 259, 99, false},
      // The participants are read in any case: these load with what they give.
      {"participant count beyond the file", soci, 100000, true},
      {"participant count -1", soci, -1, true},
  };
  for (const auto& d : danni) {
    std::string rotto = b;
    // This case overwrites every byte from just past the first condition code up to the source
    // block with 0xFF, instead of writing a single int32.
    if (d.valore == -1 && d.pos == 2389) {
      // Every byte of the conditions, links and super links.
      const std::size_t fine = elab - kDimensioneSorgente;
      std::fill(rotto.begin() + static_cast<std::ptrdiff_t>(d.pos),
                rotto.begin() + static_cast<std::ptrdiff_t>(fine), '\xff');
    } else {
      std::memcpy(rotto.data() + d.pos, &d.valore, 4);
    }
    const bool caricato = carica(rotto);
    EXPECT_EQ(caricato, d.caricato) << d.nome;
    // A participant count the file cannot satisfy still loads. The list comes back empty, while
    // the records before it, the forecast and comment, are intact.
    if (caricato) {
      EXPECT_TRUE(t.Soci.Lista.empty()) << d.nome;
      EXPECT_EQ(t.Pronostico, s.Pronostico) << d.nome;
      EXPECT_EQ(t.Commento, s.Commento) << d.nome;
    }
    controlla(caricato, d.nome);
  }
  // The file the user saved last is untouched by all this.
  EXPECT_EQ(Leggi(dir / "pieno.Bvs"), b);
}

TEST(SistemaFile, AParticipantCountOfMinusOneReadsTheRestOfTheFile) {
  TCartellaTemporanea dir;
  Proprietario o(dir.Percorso());
  T_Sistema s(o);
  Riempi(s, o);
  s.Soci.Lista.clear();
  s.NomeSistema = (dir / "s.Bvs").string();
  ASSERT_TRUE(s.Salva());
  std::string b = Leggi(dir / "s.Bvs");
  // With no clients, the participant record is 9 bytes, the same layout as in the empty system, so
  // soci is the offset of its count.
  const std::size_t soci = b.size() - 201 - kDimensioneLogo - 9;
  ASSERT_EQ(Int32(b, soci), 0);
  // A count of -1 reads no clients. The fields after it, NumeroSoci, UsaNomi, the logo and the
  // five columns, must still be read from their usual places.
  const std::int32_t meno1 = -1;
  std::memcpy(b.data() + soci, &meno1, 4);
  Scrivi(dir / "m.Bvs", b);
  T_Sistema t(o);
  ASSERT_TRUE(t.Carica(dir / "m.Bvs"));
  EXPECT_EQ(t.Soci.NumeroSoci, 3);
  EXPECT_TRUE(t.Soci.UsaNomi);
  EXPECT_EQ(t.LogoProspetto.NomeFile.Testo(), "Stemma");
  EXPECT_EQ(t.ListaColonne.NumeroDiColonne, 5);
}

TEST(SistemaFile, ARunawayColumnIsRefusedBeforeAnyColumnIsMade) {
  // A stored column of 12 triples with every outcome on matches 13-15, at
  // length 15: billions of columns from a 2.6 KB file.
  TCartellaTemporanea dir;
  Proprietario o(dir.Percorso());
  T_Sistema s(o);
  // Twelve triples, with every result bit set on matches 21 to 23. At length 15 the count passes
  // 2^31, which the assertion below guarantees before the load is tried.
  T_Colonna enorme = P("1X2 1X2 1X2 1X2 1X2 1X2 1X2 1X2 1X2 1X2 1X2 1X2 . . .");
  for (int p = 21; p <= 23; ++p) enorme.Risultati[static_cast<std::size_t>(p - 20)] = 0xFFFF;
  s.Elaborazione.LunghezzaColonna = 15;
  s.ListaColonne.AggiungiColonna(enorme);
  s.NomeSistema = (dir / "enorme.Bvs").string();
  ASSERT_TRUE(s.Salva());
  const std::int64_t colonne = ContaColonne(enorme, 15);
  ASSERT_GT(colonne, std::int64_t{1} << 31);

  // With the memory a machine has, and with a small limit that shows the
  // check is the one refusing.
  for (std::int64_t massimo : {std::int64_t{-1}, std::int64_t{1000}}) {
    SCOPED_TRACE(massimo);
    Proprietario o2(dir.Percorso());
    o2.AmbienteColonne.Massimo = massimo;
    T_Sistema t(o2);
    t.NumeroConcorso = 9;
    t.ListaColonne.AggiungiColonna(P("1 X 2 . . . 1 X 2 . . . 1-1 . ."));
    std::string motivo;
    EXPECT_FALSE(t.Carica(dir / "enorme.Bvs", &motivo));
    // The message starts from the memory notice and carries the exact count written with
    // separators. The contest number, the one column and length 7 all stay as they were.
    EXPECT_NE(motivo.find("Memoria Esaurita."), std::string::npos) << motivo;
    EXPECT_NE(motivo.find(NumeroConSeparatori(colonne)), std::string::npos) << motivo;
    EXPECT_EQ(t.NumeroConcorso, 9);
    EXPECT_EQ(t.ListaColonne.NumeroDiColonne, 1);
    EXPECT_EQ(t.Elaborazione.LunghezzaColonna, 7);
  }
}

// The counts of the memory messages carry a point every three digits.
TEST(SistemaSviluppo, CountsAreWrittenWithThousandsSeparators) {
  // A point goes every three digits from the right, and the sign stays in front: -1234 becomes
  // "-1.234", while -999 needs no point.
  const std::pair<std::int64_t, const char*> casi[] = {{0, "0"},
                                                       {7, "7"},
                                                       {999, "999"},
                                                       {1000, "1.000"},
                                                       {100000, "100.000"},
                                                       {1234567, "1.234.567"},
                                                       {-1234, "-1.234"},
                                                       {-999, "-999"}};
  for (const auto& [n, atteso] : casi) EXPECT_EQ(NumeroConSeparatori(n), atteso) << n;
}

TEST(SistemaSviluppo, AForecastTooLargeForMemoryIsRefusedAtOnce) {
  TCartellaTemporanea dir;
  Proprietario o(dir.Percorso());
  Avvisi avvisi;
  o.AmbienteColonne.Messaggi = &avvisi;
  o.AmbienteColonne.Massimo = 100;
  T_Sistema s(o);
  s.Pronostico = P(kPronostico);
  s.Elaborazione.UsaCondizionamenti = false;
  // Without conditions, ContaColonne gives the count in advance, so a total above 100 is refused
  // before any column is made, and the notice quotes that count.
  EXPECT_FALSE(s.Sviluppa());
  EXPECT_EQ(s.ListaColonne.NumeroDiColonne, 0);
  ASSERT_FALSE(avvisi.testi.empty());
  EXPECT_EQ(avvisi.testi.back().rfind("Memoria Esaurita.", 0), 0u) << avvisi.testi.back();
  EXPECT_NE(avvisi.testi.back().find(NumeroConSeparatori(ContaColonne(s.Pronostico, 7))),
            std::string::npos);

  // With conditions the count is not known in advance: the list stops growing
  // at the limit.
  avvisi.testi.clear();
  s.Elaborazione.UsaCondizionamenti = true;
  DueOTreUno(o);
  // The filtered set must exceed the limit of 100, so the growing list reaches the limit. The
  // failure leaves the list empty, not holding 100 columns.
  ASSERT_GT(ConDueOTreUno(s.Pronostico, 7).size(), 100u);
  EXPECT_FALSE(s.Sviluppa());
  EXPECT_EQ(s.ListaColonne.NumeroDiColonne, 0);
  ASSERT_FALSE(avvisi.testi.empty());
  EXPECT_EQ(avvisi.testi.back().rfind("Memoria Esaurita.", 0), 0u);
  // Enough room: the same development goes through.
  o.AmbienteColonne.Massimo = -1;
  EXPECT_TRUE(s.Sviluppa());
  EXPECT_EQ(static_cast<std::size_t>(s.ListaColonne.NumeroDiColonne),
            ConDueOTreUno(s.Pronostico, 7).size());
}

TEST(SistemaSviluppo, ASourceFileEndingInAPartialRecordIsRefused) {
  TCartellaTemporanea dir;
  Proprietario o(dir.Percorso());
  Avvisi avvisi;
  o.AmbienteColonne.Messaggi = &avvisi;
  T_Sistema s(o);
  const auto elenco = Elenco(P(kPronostico), 7);
  std::string byte(reinterpret_cast<const char*>(elenco.data()), 10 * 40);
  // 10 × 40 + 17 = 417 bytes, which is not a multiple of 40, so the last record is partial. Even
  // the column added beforehand is gone after the refusal.
  Scrivi(dir / "sorgente.Bcl", byte + std::string(17, '\x01'));
  s.Sorgente.Provenienza = kProvenienzaFile;
  s.Sorgente.FileSorgente = (dir / "sorgente.Bcl").string();
  s.ListaColonne.AggiungiColonna(elenco[0]);
  EXPECT_FALSE(s.Sviluppa());
  EXPECT_EQ(s.ListaColonne.NumeroDiColonne, 0);
  ASSERT_EQ(avvisi.testi.size(), 1u);
  EXPECT_EQ(avvisi.testi[0], "Impossibile Caricare il File Colonnare");
  EXPECT_NE(s.UltimoErrore.find("incompleta"), std::string::npos) << s.UltimoErrore;
  // The same file without the broken tail develops.
  Scrivi(dir / "sorgente.Bcl", byte);
  EXPECT_TRUE(s.Sviluppa());
  EXPECT_EQ(s.ListaColonne.NumeroDiColonne, 10);
}

TEST(SistemaFile, AFailedSaveKeepsTheOldFileAndTheChanges) {
  TCartellaTemporanea dir;
  Proprietario o(dir.Percorso());
  T_Sistema s(o);
  s.NomeSistema = (dir / "sistema.Bvs").string();
  ASSERT_TRUE(s.Salva());
  const std::string prima = Leggi(dir / "sistema.Bvs");

  // A manager missing a kind of condition refuses to write its section.
  s.NumeroConcorso = 99;
  s.Modificato = true;
  // Emptying slot 5 leaves the manager unable to write its section. The save must fail with a
  // message, keep the changes flagged, and leave the earlier file's bytes alone.
  o.Condizionamenti->Gestore.ListaCondizioni[5].reset();
  std::string errore;
  EXPECT_FALSE(s.Salva(&errore));
  EXPECT_FALSE(errore.empty());
  EXPECT_TRUE(s.Modificato);
  EXPECT_EQ(Differenza(Leggi(dir / "sistema.Bvs"), prima), std::string::npos);
  // Three entries means the folders Sistemi and Colonne plus the system file. Any temporary file
  // written during the failed save has been removed.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Percorso()),
                          std::filesystem::directory_iterator()),
            3)
      << "Sistemi, Colonne and the one system file: no temporary left";

  // A folder that does not exist fails the same way.
  o.RicreaCondizionamenti();
  s.NomeSistema = (dir / "manca" / "x.Bvs").string();
  EXPECT_FALSE(s.Salva(&errore));
  EXPECT_TRUE(s.Modificato);
  EXPECT_FALSE(s.Carica(dir / "manca.Bvs"));
}

TEST(Sistema, ClearStartsANewSystemOnTheSameTicket) {
  TCartellaTemporanea dir;
  Proprietario o(dir.Percorso());
  T_Sistema s(o);
  Riempi(s, o);
  s.Modificato = true;
  s.SviluppoEffettuato = true;
  s.PrimaVoltaSN = false;
  const TCondizionamenti* vecchi = o.Condizionamenti.get();
  // Clear asks the owner to recreate the managers once (Ricreati 1) and repoints the system's Loc
  // pointers at the new objects. Any pointer kept from before now refers to the old managers.
  s.Clear();
  EXPECT_EQ(o.Ricreati, 1);
  EXPECT_NE(o.Condizionamenti.get(), vecchi);
  EXPECT_EQ(s.LocCondizionamenti, &o.Condizionamenti->Gestore);
  EXPECT_EQ(s.LocLink, &o.Condizionamenti->Link);
  EXPECT_EQ(s.LocGestoreSuperLink, &o.Condizionamenti->SuperLink);
  EXPECT_EQ(s.NomeSistema, (dir / "Sistemi" / "SenzaNome.Bvs").string());
  EXPECT_TRUE(s.PrimaVoltaSN);
  EXPECT_FALSE(s.Modificato);
  EXPECT_FALSE(s.SviluppoEffettuato);
  EXPECT_EQ(s.Pronostico, T_Colonna{});
  const T_Valori zero{};
  // Valori and Picchetto are compared as raw memory against a value-initialised T_Valori, so every
  // byte must be zero.
  EXPECT_EQ(std::memcmp(&s.Valori, &zero, sizeof zero), 0);
  EXPECT_EQ(std::memcmp(&s.Picchetto, &zero, sizeof zero), 0);
  EXPECT_EQ(s.ListaColonne.NumeroDiColonne, 0);
  EXPECT_TRUE(s.Commento.empty());
  EXPECT_EQ(s.Soci.Numero(), 1);
  EXPECT_FALSE(s.Soci.UsaNomi);
  EXPECT_EQ(s.LogoProspetto.Tipo, 1);
  EXPECT_EQ(s.LogoProspetto.SegniZodiacali.Segno, 8);
  EXPECT_EQ(s.Elaborazione.LunghezzaColonna, 7);
  EXPECT_TRUE(s.Elaborazione.UsaCondizionamenti);
  EXPECT_EQ(s.Elaborazione.FileDestinatario, (dir / "Colonne" / "Destinazione.Bcl").string());
  // Kept: ticket, contest, source.
  EXPECT_EQ(s.NumeroConcorso, 37);
  EXPECT_EQ(s.Schedina[1].SquadraCasa.Testo(), "Juventus");
  EXPECT_EQ(s.Sorgente.FileSorgente, "/percorso/Sorgente mia.Bcl");
}

TEST(SistemaSviluppo, TheForecastDevelopsIntoTheAcceptedColumnsLastFirst) {
  TCartellaTemporanea dir;
  Proprietario o(dir.Percorso());
  T_Sistema s(o);
  Registro r;
  s.FinestraSviluppo = &r;
  s.Pronostico = P(kPronostico);
  s.Elaborazione.LunghezzaColonna = 9;
  DueOTreUno(o);
  ASSERT_TRUE(s.Sviluppa());

  // The developed list is the accepted columns in reverse Elenco order.
  auto attese = ConDueOTreUno(s.Pronostico, 9);
  std::reverse(attese.begin(), attese.end());
  EXPECT_EQ(Colonne(s.ListaColonne), attese);
  const auto totali = static_cast<std::int64_t>(Elenco(s.Pronostico, 9).size());
  ASSERT_GT(totali, 1002);
  EXPECT_EQ(s.ColonneTotali, totali);
  EXPECT_EQ(s.Count, totali);
  EXPECT_EQ(s.ColonneCondizionato, static_cast<std::int64_t>(attese.size()));
  EXPECT_EQ(s.NColUltimoSviluppo, static_cast<std::int64_t>(attese.size()));
  EXPECT_TRUE(s.SviluppoEffettuato);

  // A full report first and last, one in between every 501 columns examined.
  ASSERT_EQ(r.rapporti.size(), static_cast<std::size_t>(totali / 501 + 2));
  EXPECT_TRUE(r.rapporti.front().tutto);
  EXPECT_EQ(r.rapporti.front().totali, totali);
  EXPECT_EQ(r.rapporti.front().esaminate, 0);
  for (std::size_t i = 1; i + 1 < r.rapporti.size(); ++i) {
    EXPECT_FALSE(r.rapporti[i].tutto);
    EXPECT_EQ(r.rapporti[i].esaminate, static_cast<std::int64_t>(501 * i));
    EXPECT_LE(r.rapporti[i].tenute, r.rapporti[i].esaminate);
  }
  EXPECT_TRUE(r.rapporti.back().tutto);
  EXPECT_EQ(r.rapporti.back().tenute, static_cast<std::int64_t>(attese.size()));
  EXPECT_EQ(r.rapporti.back().esaminate, totali);
  EXPECT_GT(r.messaggi, 0);

  // Without conditions every column is kept.
  s.Elaborazione.UsaCondizionamenti = false;
  // With UsaCondizionamenti off, the same forecast keeps every column it generates.
  ASSERT_TRUE(s.Sviluppa());
  EXPECT_EQ(s.ListaColonne.NumeroDiColonne, totali);
}

TEST(SistemaSviluppo, AnIncompleteForecastDevelopsIntoNothing) {
  TCartellaTemporanea dir;
  Proprietario o(dir.Percorso());
  T_Sistema s(o);
  Registro r;
  s.FinestraSviluppo = &r;
  // The forecast covers only part of the matches, so the development succeeds with zero columns
  // and a final report of 0 total and 0 kept.
  s.Pronostico = P("1 X 2 . . . 1 1 . . . . 0-0 . .");  // two matches of section 2
  ASSERT_TRUE(s.Sviluppa());
  EXPECT_EQ(s.ListaColonne.NumeroDiColonne, 0);
  ASSERT_FALSE(r.rapporti.empty());
  EXPECT_EQ(r.rapporti.back().totali, 0);
  EXPECT_EQ(r.rapporti.back().tenute, 0);
}

TEST(SistemaSviluppo, CancellingStopsAndEmptiesTheList) {
  TCartellaTemporanea dir;
  Proprietario o(dir.Percorso());
  T_Sistema s(o);
  Registro r;
  // Cancels during the third message pump. Sviluppa must then stop with no further pump, close the
  // window once, empty the list and skip the automatic save.
  r.aOgniMessaggio = [&] {
    if (r.messaggi == 3) s.Cancelled = true;
  };
  s.FinestraSviluppo = &r;
  s.Pronostico = P(kPronostico);
  s.Elaborazione.LunghezzaColonna = 9;
  s.Elaborazione.SalvaAutomaticamente = true;
  s.Elaborazione.FileDestinatario = (dir / "dest.Bcl").string();
  EXPECT_FALSE(s.Sviluppa());
  EXPECT_EQ(s.ListaColonne.NumeroDiColonne, 0);
  EXPECT_EQ(r.messaggi, 3);
  EXPECT_LT(s.Count, s.ColonneTotali);
  EXPECT_EQ(r.termina, 1) << "the development window is closed";
  EXPECT_FALSE(std::filesystem::exists(dir / "dest.Bcl")) << "nothing to save";
  EXPECT_EQ(s.Elaborazione.LunghezzaColonna, 9);
}

TEST(SistemaSviluppo, AColumnFileIsJudgedInFileOrder) {
  TCartellaTemporanea dir;
  Proprietario o(dir.Percorso());
  Avvisi avvisi;
  o.AmbienteColonne.Messaggi = &avvisi;
  T_Sistema s(o);
  // The expected verdicts are DueOTreUno's: two or three "1" among the signs. The kept columns
  // stay in file order rather than reversed.
  const std::vector<T_Colonna> file = {
      P("1 1 X . . . 2 2 2 . . . A . ."),    // two "1": kept
      P("1 1 1 1 . . 1 2 2 . . . 0-0 . ."),  // five "1": refused
      P("2 2 2 . . . 1 1 1 . . . 1-0 . ."),  // three "1": kept
      P("X X X . . . 1 1 2 1 . . 2-2 . ."),  // three "1": kept
  };
  std::string b(reinterpret_cast<const char*>(file.data()), file.size() * 40);
  Scrivi(dir / "sorgente.Bcl", b);
  s.Sorgente.Provenienza = kProvenienzaFile;
  s.Sorgente.FileSorgente = (dir / "sorgente.Bcl").string();
  DueOTreUno(o);
  ASSERT_TRUE(s.Sviluppa());
  EXPECT_EQ(Colonne(s.ListaColonne), (std::vector<T_Colonna>{file[0], file[2], file[3]}));
  EXPECT_EQ(s.Count, 4);
  EXPECT_EQ(s.ColonneTotali, 4);

  // A partial record at the end: the list is cleared.
  Scrivi(dir / "sorgente.Bcl", b + "123");
  s.Sviluppa();
  EXPECT_EQ(s.ListaColonne.NumeroDiColonne, 0);

  // A missing file.
  s.Sorgente.FileSorgente = (dir / "manca.Bcl").string();
  EXPECT_FALSE(s.Sviluppa());
  EXPECT_FALSE(s.SviluppoEffettuato);
  ASSERT_FALSE(avvisi.testi.empty());
  EXPECT_EQ(avvisi.testi.back(), "Impossibile Caricare il File Colonnare");
}

TEST(SistemaSviluppo, TheArchiveIsDevelopedThroughATemporaryFile) {
  TCartellaTemporanea dir;
  Proprietario o(dir.Percorso());
  T_ArchivioColonne archivio(dir / "concorsi");
  const std::vector<T_Colonna> vincenti = {
      P("1 X 2 1 X 2 1 X 2 1 X 2 0-0 1-1 A"),
      P("2 2 2 2 2 2 1 1 1 1 1 1 A A A"),
      P("X X X X X X 2 2 2 2 2 2 3-2 0-1 2-0"),
  };
  for (std::size_t i = 0; i < vincenti.size(); ++i) {
    T_Concorso c;
    c.Numero = static_cast<std::uint8_t>(i + 1);
    c.Colonna = vincenti[i];
    archivio.Inserisci(c);
  }
  o.Archivio = &archivio;
  T_Sistema s(o);
  Registro r;
  const auto temporaneo = dir / "Colonne" / kFileTemporaneoArchivio;
  int visto = 0;
  // Counts the reports that saw the temporary file. It must exist at every report and be gone
  // afterwards, and the source settings that the development switched for reading must come back.
  r.aOgniRapporto = [&] { visto += std::filesystem::exists(temporaneo); };
  s.FinestraSviluppo = &r;
  s.Sorgente.Provenienza = kProvenienzaArchivio;
  s.Sorgente.FileSorgente = "/mio/file.Bcl";
  ASSERT_TRUE(s.Sviluppa()) << s.UltimoErrore;
  EXPECT_EQ(visto, static_cast<int>(r.rapporti.size()));
  EXPECT_GT(visto, 0);
  EXPECT_FALSE(std::filesystem::exists(temporaneo));
  EXPECT_EQ(s.Sorgente.Provenienza, kProvenienzaArchivio);
  EXPECT_EQ(s.Sorgente.FileSorgente, "/mio/file.Bcl");
  EXPECT_EQ(Colonne(s.ListaColonne), vincenti);

  // Without an archive the development fails and the source comes back.
  o.Archivio = nullptr;
  EXPECT_FALSE(s.Sviluppa());
  EXPECT_EQ(s.Sorgente.Provenienza, kProvenienzaArchivio);
  EXPECT_FALSE(std::filesystem::exists(temporaneo));
}

TEST(SistemaSviluppo, AutomaticReductionDevelopsAtTheGuaranteedLength) {
  TCartellaTemporanea dir;
  Proprietario o(dir.Percorso());
  T_Sistema s(o);
  // Ten played matches, developed at length 7 with 8 guaranteed. The accepted 8-match columns are
  // the ones the reduction must cover.
  s.Pronostico = P("1X 1 X 2 1 . 1 X 2 1 . . 0-0 . .");  // 10 matches
  s.Elaborazione.LunghezzaColonna = 7;
  s.Elaborazione.PartiteDaIndovinare = 8;
  s.Elaborazione.UsaAutoriduzione = true;
  DueOTreUno(o);
  ASSERT_TRUE(s.Sviluppa());
  EXPECT_EQ(s.Elaborazione.LunghezzaColonna, 7);
  const auto attese = ConDueOTreUno(s.Pronostico, 8);
  ASSERT_FALSE(attese.empty());
  // The reduced list: columns of length 7 drawn from the unfiltered
  // development, each accepted 8-match column sharing a whole settina
  // (3 + 3 + 1 equal marks) with one of them.
  auto settinaComune = [](const T_Colonna& a, const T_Colonna& b) {
    // Counts equal, nonzero marks in each section: positions 1-10, 11-20 and from 21 on. A settina
    // needs at least 3, 3 and 1 of them. Example: sharing four marks in the first section, three
    // in the second and none from 21 on fails.
    int uguali[3] = {0, 0, 0};
    for (int pos : kPosizioniPartite) {
      if (a.Maschera(pos) != 0 && a.Maschera(pos) == b.Maschera(pos)) {
        ++uguali[pos <= 10 ? 0 : pos <= 20 ? 1 : 2];
      }
    }
    return uguali[0] >= 3 && uguali[1] >= 3 && uguali[2] >= 1;
  };
  const auto tutte7 = Elenco(s.Pronostico, 7);
  auto ridotte = Colonne(s.ListaColonne);
  ASSERT_FALSE(ridotte.empty());
  EXPECT_LT(ridotte.size(), tutte7.size());
  for (const auto& c : ridotte) {
    EXPECT_EQ(Partite(c), 7);
    // Each reduced column must be one of the unfiltered length-7 columns, so the reduction only
    // selects columns and never builds new ones.
    EXPECT_NE(std::find(tutte7.begin(), tutte7.end(), c), tutte7.end());
  }
  for (const auto& t : attese) {
    EXPECT_TRUE(std::any_of(ridotte.begin(), ridotte.end(),
                            [&](const T_Colonna& c) { return settinaComune(c, t); }));
  }

  // No active condition: the developed 7-match columns are reduced so that
  // every 8-match column of the forecast keeps a settina.
  o.RicreaCondizionamenti();
  ASSERT_TRUE(s.Sviluppa());
  ridotte = Colonne(s.ListaColonne);
  ASSERT_FALSE(ridotte.empty());
  EXPECT_LT(ridotte.size(), tutte7.size());
  for (const auto& c : ridotte) EXPECT_EQ(Partite(c), 7);
  for (const auto& t : Elenco(s.Pronostico, 8)) {
    EXPECT_TRUE(std::any_of(ridotte.begin(), ridotte.end(),
                            [&](const T_Colonna& c) { return settinaComune(c, t); }));
  }
  EXPECT_EQ(s.Elaborazione.LunghezzaColonna, 7);
  // Developed and reduced again: the same list.
  ASSERT_TRUE(s.Sviluppa());
  EXPECT_EQ(Colonne(s.ListaColonne), ridotte);
}

TEST(SistemaSviluppo, SaveAutomaticallyWritesTheDestination) {
  TCartellaTemporanea dir;
  Proprietario o(dir.Percorso());
  T_Sistema s(o);
  // Only one double appears in the forecast, so it develops into two columns. The destination file
  // holds their raw 40-byte records in list order.
  s.Pronostico = P("1X X 2 . . . 1 X 2 . . . 0-0 . .");
  s.Elaborazione.SalvaAutomaticamente = true;
  s.Elaborazione.FileDestinatario = (dir / "dest.Bcl").string();
  ASSERT_TRUE(s.Sviluppa());
  const auto col = Colonne(s.ListaColonne);
  ASSERT_EQ(col.size(), 2u);
  EXPECT_EQ(Leggi(dir / "dest.Bcl"),
            std::string(reinterpret_cast<const char*>(col.data()), col.size() * 40));
}

TEST(SistemaSviluppo, ARecalculationPreviewsAnEditAndKeepsTheCondition) {
  TCartellaTemporanea dir;
  Proprietario o(dir.Percorso());
  T_Sistema s(o);
  Registro ricalcolo;
  s.FinestraRicalcolo = &ricalcolo;
  s.Pronostico = P(kPronostico);
  auto& ns = NumeroDiSegni(o);
  // The condition's saved form before the preview. It must match the form after the preview, so
  // the edit is shown without being kept.
  TFileBinario prima(dir / "prima", TFileBinario::Modo::Scrittura);
  ASSERT_TRUE(ns.Salva(prima));
  prima.Chiudi();
  const auto modifica = [](T_Cond_Common& c) {
    for (int v : {2, 3})
      dynamic_cast<T_NumeroDiSegni&>(c).Quantita(0).ImpostaStato(true, v, kAccettato);
  };
  // Nothing without automatic recalculation or while the window sets itself.
  s.RicalcoloDopoModifica(ns, true, modifica);
  EXPECT_EQ(s.ListaColonne.NumeroDiColonne, 0);
  s.Elaborazione.UsaRicalcolo = true;
  s.RicalcoloDopoModifica(ns, false, modifica);
  EXPECT_EQ(s.ListaColonne.NumeroDiColonne, 0);

  // The preview develops the forecast as if the edit were applied, giving the DueOTreUno result in
  // reverse order, and clears SviluppoInRicalcolo afterwards.
  s.RicalcoloDopoModifica(ns, true, modifica);
  auto attese = ConDueOTreUno(s.Pronostico, 7);
  std::reverse(attese.begin(), attese.end());
  EXPECT_EQ(Colonne(s.ListaColonne), attese);
  EXPECT_FALSE(s.SviluppoInRicalcolo);
  ASSERT_FALSE(ricalcolo.rapporti.empty());
  TFileBinario dopo(dir / "dopo", TFileBinario::Modo::Scrittura);
  ASSERT_TRUE(ns.Salva(dopo));
  dopo.Chiudi();
  EXPECT_EQ(Leggi(dir / "dopo"), Leggi(dir / "prima"));
}

TEST(SistemaContesto, TheProgramOwnsTheSystemAndRenewsItsManagers) {
  TCartellaTemporanea dir;
  const auto c = CostruisciCartelle({dir / "p", dir / "c", dir / "d", dir / "l"});
  std::string errore;
  ASSERT_TRUE(CreaCartelleAvvio(c, errore)) << errore;
  TContestoProgramma contesto(c);
  ASSERT_NE(contesto.Sistema, nullptr);
  T_Sistema& s = *contesto.Sistema;
  // The system's Elaborazione is the context's own object, not a copy, so a length set on the
  // system is what the context reports.
  EXPECT_EQ(&s.Elaborazione, &contesto.Elaborazione);
  EXPECT_EQ(s.LocCondizionamenti, &contesto.Condizionamenti->Gestore);
  s.Elaborazione.LunghezzaColonna = 9;
  EXPECT_EQ(contesto.LunghezzaColonna(), 9);
  EXPECT_EQ(contesto.AmbienteCondizioni.ListaColonne(), &s.ListaColonne);
  const TCondizionamenti* vecchi = contesto.Condizionamenti.get();
  s.Clear();
  // Clear renews the context's managers, and the system follows the new Gestore. The shared length
  // returns to 7.
  EXPECT_NE(contesto.Condizionamenti.get(), vecchi);
  EXPECT_EQ(s.LocCondizionamenti, &contesto.Condizionamenti->Gestore);
  EXPECT_EQ(contesto.Elaborazione.LunghezzaColonna, 7);
  // The configuration's switch decides whether columns are saved.
  s.ListaColonne.AggiungiColonna(P("1 X 2 . . . 1 X 2 . . . A . ."));
  s.NomeSistema = (c.Sistemi / "a.Bvs").string();
  contesto.Configurazione.SalvaCombNelSistema = false;
  ASSERT_TRUE(s.Salva());
  const auto senza = std::filesystem::file_size(c.Sistemi / "a.Bvs");
  contesto.Configurazione.SalvaCombNelSistema = true;
  ASSERT_TRUE(s.Salva());
  // One column with the switch on adds 1 switch byte plus 40 bytes of column.
  EXPECT_EQ(std::filesystem::file_size(c.Sistemi / "a.Bvs"), senza + 41);
}

namespace {

// Answers every question with the given answer and remembers them.
class Risposte final : public IAvvisi {
 public:
  // The fixed answer to every question. domande records each question's text.
  bool risposta = false;
  std::vector<std::string> domande;
  void Mostra(TipoAvviso, std::string_view) override {}
  bool Chiedi(std::string_view domanda) override {
    domande.emplace_back(domanda);
    return risposta;
  }
};

}  // namespace

TEST(SistemaContesto, ALoadedSystemAsksBeforeSavingItsColumnsWhereTheUserMayNotExpect) {
  TCartellaTemporanea dir;
  const auto c = CostruisciCartelle({dir / "p", dir / "c", dir / "d", dir / "l"});
  std::string errore;
  ASSERT_TRUE(CreaCartelleAvvio(c, errore)) << errore;
  std::filesystem::create_directories(dir / "fuori");
  TContestoProgramma contesto(c);
  Risposte risposte;
  contesto.GestoreAvvisi = &risposte;
  T_Sistema& s = *contesto.Sistema;

  struct Caso {
    std::filesystem::path file;
    std::string prima;  // empty: the file does not exist
    bool domanda;
  };
  // 80 bytes, two whole 40-byte records, which is the same size the development writes for two
  // columns.
  const std::string colonnare(80, '\x01');
  // A question is expected for any file outside the Colonne folder and for an existing non-column
  // file inside it. An existing column file or a new one in Colonne is written without asking.
  const Caso casi[] = {
      {dir / "fuori" / "segreto.txt", "chiave privata\n", true},
      {dir / "fuori" / "nuovo.Bcl", "", true},
      {c.Colonne / "nota.txt", "appunti", true},
      {c.Colonne / "vecchie.Bcl", colonnare, false},
      {c.Colonne / "nuove.Bcl", "", false},
  };
  for (const auto& caso : casi) {
    for (bool risposta : {false, true}) {
      SCOPED_TRACE(caso.file.string() + (risposta ? " Si" : " No"));
      std::error_code ec;
      // The error_code form makes a missing file a no-op instead of an exception.
      std::filesystem::remove(caso.file, ec);
      if (!caso.prima.empty()) Scrivi(caso.file, caso.prima);
      // A system received from someone else names the file.
      s.Clear();
      s.Pronostico = P("1X X 2 . . . 1 X 2 . . . 0-0 . .");
      s.Elaborazione.SalvaAutomaticamente = true;
      s.Elaborazione.FileDestinatario = caso.file.string();
      s.NomeSistema = (c.Sistemi / "ricevuto.Bvs").string();
      ASSERT_TRUE(s.Salva());
      s.Clear();
      ASSERT_TRUE(s.Carica(c.Sistemi / "ricevuto.Bvs"));
      risposte.domande.clear();
      risposte.risposta = risposta;
      ASSERT_TRUE(s.Sviluppa());
      ASSERT_EQ(s.ListaColonne.NumeroDiColonne, 2);
      EXPECT_EQ(risposte.domande.size(), caso.domanda ? 1u : 0u);
      // A file is written unless a question was asked and refused. A refusal leaves a new file
      // absent and an existing one unchanged.
      const bool scritto = !caso.domanda || risposta;
      if (scritto) {
        EXPECT_EQ(std::filesystem::file_size(caso.file), 80u);
      } else if (caso.prima.empty()) {
        EXPECT_FALSE(std::filesystem::exists(caso.file));
      } else {
        EXPECT_EQ(Leggi(caso.file), caso.prima);
      }
      if (caso.domanda) {
        EXPECT_NE(risposte.domande[0].find(caso.file.string()), std::string::npos);
        // Once agreed, the next development does not ask again.
        risposte.domande.clear();
        ASSERT_TRUE(s.Sviluppa());
        // An agreed destination is remembered, so the next development does not ask. A refused one
        // is asked about again.
        EXPECT_EQ(risposte.domande.size(), risposta ? 0u : 1u);
      }
    }
  }
  // A system the user built here saves where they said without a question.
  s.Clear();
  s.Pronostico = P("1X X 2 . . . 1 X 2 . . . 0-0 . .");
  s.Elaborazione.SalvaAutomaticamente = true;
  s.Elaborazione.FileDestinatario = (dir / "fuori" / "mio.Bcl").string();
  risposte.domande.clear();
  ASSERT_TRUE(s.Sviluppa());
  EXPECT_TRUE(risposte.domande.empty());
  EXPECT_EQ(std::filesystem::file_size(dir / "fuori" / "mio.Bcl"), 80u);
}
