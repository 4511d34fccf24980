// "Quadro": the editor of the Quadro, the group condition that judges a
// column by how many of its elements the column satisfies.
//
// The editor works on the live Quadro of the condition manager (index 12)
// and on the Quadros nested in it, keeping a backup copy of the top-level
// one: "OK" keeps the edits, "Annulla", Esc and the close box put the backup
// back. One Quadro is shown at a time: its name, state and relation (a
// preset or the score set "Accettate" edited freely), the matches of the
// ticket and seven panels over its elements, scrolled with a bar. The
// elements are selected with the mouse or the keyboard, cut, copied and
// pasted through the editor's own clipboard, deleted, saved to and loaded
// from condition files; a double click opens an element: a nested Quadro in
// this same window, any other condition in its own dialog. The top-level
// Quadro is loaded from and saved to Quadro files. With automatic
// recalculation on, every change is shown at once on the development.
#pragma once

#include <QDialog>
#include <QString>

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ui/DialogoFile.h"

class QAction;
class QKeyEvent;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QScrollBar;
class QStackedWidget;
class QToolButton;

namespace calvendo {
class T_Cond_Common;
class T_Quadro;
class TContestoProgramma;
}  // namespace calvendo

namespace calvendo::ui {

class TFormAlbero;
class TFormSaver;
class TGraphpt;
class TPannelloSc;
class TStatoCondizione;

// One of the seven element panels: the element's position in the list on
// top, then, level with the rows of the ticket beside it, a filter column's
// reference signs and scores, or any other element's name.
class TPannelloElemento : public QWidget {
  Q_OBJECT
 public:
  // numero: 1..7; schedina: the ticket panel whose rows the panel follows;
  // testa: the height of the heading above the first row.
  TPannelloElemento(int numero, const TPannelloSc& schedina, int testa, QWidget* parent = nullptr);

  int Numero() const { return numero_; }
  // The element shown (null: none) and its position in the list (1-based).
  void Mostra(const T_Cond_Common* elemento, int posizione);
  const T_Cond_Common* Elemento() const { return elemento_; }
  int Posizione() const { return posizione_; }

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return sizeHint(); }

  static constexpr int kLarghezza = 64;

 signals:
  void premuto(int numero, Qt::KeyboardModifiers modificatori);
  void premutoDestro(int numero, QPoint globale);
  void doppioClic(int numero);
  void tasto(int numero, int tasto, Qt::KeyboardModifiers modificatori);
  void fuoco(int numero);
  // The mouse wheel turned over the panel, in steps (up: negative).
  void rotella(int passi);

 protected:
  void paintEvent(QPaintEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  void contextMenuEvent(QContextMenuEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void focusInEvent(QFocusEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;
  void wheelEvent(QWheelEvent* e) override;

 private:
  int numero_;
  const TPannelloSc& schedina_;
  int testa_;
  const T_Cond_Common* elemento_ = nullptr;
  int posizione_ = 0;
};

// "Commento": the free comment of a Quadro, one line of text per line.
class TFormCommentoQuadro : public QDialog {
  Q_OBJECT
 public:
  TFormCommentoQuadro(std::vector<std::string>& commento, QWidget* parent = nullptr);
  QPlainTextEdit* Testo() const { return testo_; }
  // True once "OK" stored a changed text.
  bool Cambiato() const { return cambiato_; }

 public slots:
  void accept() override;

 private:
  std::vector<std::string>& commento_;
  QPlainTextEdit* testo_;
  bool cambiato_ = false;
};

class TFormQuadro : public QDialog {
  Q_OBJECT
 public:
  static constexpr int kPannelli = 7;

  // top: the top-level Quadro (index 12 of the manager's fixed list).
  TFormQuadro(TContestoProgramma& contesto, T_Quadro& top, QWidget* parent = nullptr);
  ~TFormQuadro() override;

  T_Quadro& Top() const { return *top_; }
  // The Quadro shown: the top-level one or one nested in it.
  T_Quadro& QuadroInEdit() const { return *quadro_; }
  // Anything was changed since the editor opened.
  bool Modificato() const { return modificato_; }
  // "OK" closed the editor with changes.
  bool Memorizzato() const { return memorizzato_; }
  // The panel (1..7) last clicked or reached with the keyboard.
  int UltimoPannello() const { return ultimoPannello_; }
  // The clipboard: copies of the elements cut or copied, in list order.
  const std::vector<std::unique_ptr<T_Cond_Common>>& Buffer() const { return buffer_; }
  // The last Quadro file used (the default name before any).
  const QString& FileName() const { return fileName_; }

  // Stores the controls into the Quadro shown; shows the Quadro in them.
  void AcquisisceVista();
  void AggiornaVista();
  // Stores the view and shows q (a Quadro of the tree).
  void EditaQuadro(T_Quadro& q);

  // The commands of the panels' menu and of the buttons.
  // "Nuova": a new element of that code at the end (nothing at 999).
  bool Nuova(std::uint8_t codice);
  void Taglia();
  void Copia();
  void Incolla();
  void Elimina();
  void SelezionaTutto();
  void SalvaCondizioni();
  void CaricaCondizioni();
  void Commento();
  void InserimentoAutomatico();
  void CaricaQuadro();
  void SalvaQuadro();
  void QuadroPrecedente();
  void MostraAlbero();
  void Azzera();
  void Analizza(bool archivio);
  // A click on panel 1..7 with the modifiers held (plain, Ctrl, Shift).
  void Clic(int pannello, Qt::KeyboardModifiers modificatori);
  // A double click on panel 1..7 opens the element shown there.
  void DoppioClic(int pannello);
  // Opens a condition of the tree: a Quadro in this window, any other in
  // its own dialog.
  void Apri(T_Cond_Common& c);

  // The controls, by which tests drive the window.
  QLineEdit* EditNome() const { return nome_; }
  TStatoCondizione* Stato() const { return stato_; }
  QToolButton* PulsantePreset() const { return preset_; }
  QToolButton* PulsanteParticolari() const { return particolari_; }
  // The radio button of a preset: 0 AND, 1 OR, 2 XOR, 3 NOT.
  QRadioButton* Relazione(int preset) const { return relazioni_[static_cast<std::size_t>(preset)]; }
  TGraphpt* PickerAccettate() const { return accettate_; }
  TPannelloSc* Schedina() const { return schedina_; }
  // Panel 1..7.
  TPannelloElemento* Pannello(int numero) const {
    return pannelli_[static_cast<std::size_t>(numero - 1)];
  }
  QScrollBar* Scorrimento() const { return scorrimento_; }
  QMenu* MenuPannelli() const { return menu_; }
  // A command of the menu by its object name ("Taglia", "Nuova39", ...).
  QAction* Azione(const QString& nome) const;
  TFormAlbero* Albero() const { return albero_; }
  QPushButton* PulsanteCaricaQuadro() const { return caricaQuadro_; }
  QPushButton* PulsanteSalvaQuadro() const { return salvaQuadro_; }
  QPushButton* PulsanteQuadroPrecedente() const { return precedente_; }
  QPushButton* PulsanteAlbero() const { return pulsanteAlbero_; }
  QPushButton* PulsanteAzzera() const { return azzera_; }
  QPushButton* PulsanteArchivio() const { return archivio_; }
  QPushButton* PulsanteAnalisi() const { return analisi_; }
  QPushButton* PulsanteOk() const { return ok_; }
  QPushButton* PulsanteAnnulla() const { return annulla_; }

  // The file chosen by the user, empty when the dialog was cancelled. Tests
  // replace it to answer the dialogs.
  std::function<QString(QWidget*, const TDialogoFile&)> SceltaFile;

 public slots:
  // "OK": the view stored, the system marked modified when anything changed.
  void accept() override;
  // "Annulla", Esc, the close box: the top-level Quadro as it was at
  // opening (its comment stays as edited), the system's modified flag too.
  void reject() override;

 private:
  void CreaControlli();
  void CreaMenu();
  // A control of the view was changed by the user.
  void VistaModificata();
  // The element list of the Quadro shown changed: the preset rewritten,
  // panels, bar and tree redrawn, the development recalculated.
  void StrutturaModificata();
  void AggiornaPannelli();
  void AggiornaAlbero();
  void AggiornaComandi();
  void ImpostaStart(int start);
  // Recalculates the development with the Quadro as edited (automatic
  // recalculation only); nothing of the Quadro is touched meanwhile.
  void Anteprima();
  bool Occupato() const { return inRicalcolo_; }
  // Where "Incolla" and "Carica" insert: the panel last clicked, at most
  // one past the last element.
  int PosizioneInserimento() const;
  bool ChiediSostituzione();
  // A plain click, Ctrl+click and Shift+click on element k (1-based).
  void Seleziona(int k, Qt::KeyboardModifiers modificatori);
  // Keyboard on the panels: arrows, Home, End, pages, Space, Enter.
  void Tasto(int pannello, int tasto, Qt::KeyboardModifiers modificatori);
  // Moves the focus to element k (1..count + 1), scrolling it into sight.
  void VaiAElemento(int k);
  void MenuSu(int pannello, QPoint globale);
  void ModificaElemento(T_Cond_Common& c);
  QString ChiediFile(const TDialogoFile& d);
  bool ConfermaSovrascrittura(const QString& file);
  TFormSaver& Saver();

  enum class Sospeso { Nulla, Ok, Annulla };

  TContestoProgramma& contesto_;
  T_Quadro* top_;
  T_Quadro* quadro_;
  std::unique_ptr<T_Cond_Common> backup_;
  bool appModificato_ = false;
  bool modificato_ = false;
  bool memorizzato_ = false;
  bool changeEnabled_ = false;
  bool vistaCambiata_ = false;
  bool inRicalcolo_ = false;
  bool anteprimaEseguita_ = false;
  bool chiuso_ = false;
  Sospeso sospeso_ = Sospeso::Nulla;
  int ultimoPannello_ = 1;
  bool valoriAbilitati_ = false;
  bool percentualiAbilitate_ = false;
  QString fileName_;
  std::vector<std::unique_ptr<T_Cond_Common>> buffer_;
  std::unique_ptr<TFormSaver> saver_;

  QLineEdit* nome_ = nullptr;
  TStatoCondizione* stato_ = nullptr;
  QToolButton* preset_ = nullptr;
  QToolButton* particolari_ = nullptr;
  QStackedWidget* relazione_ = nullptr;
  std::array<QRadioButton*, 4> relazioni_{};
  TGraphpt* accettate_ = nullptr;
  TPannelloSc* schedina_ = nullptr;
  QWidget* areaPannelli_ = nullptr;
  std::array<TPannelloElemento*, kPannelli> pannelli_{};
  QScrollBar* scorrimento_ = nullptr;
  QMenu* menu_ = nullptr;
  TFormAlbero* albero_ = nullptr;
  QPushButton* caricaQuadro_ = nullptr;
  QPushButton* salvaQuadro_ = nullptr;
  QPushButton* precedente_ = nullptr;
  QPushButton* pulsanteAlbero_ = nullptr;
  QPushButton* azzera_ = nullptr;
  QPushButton* archivio_ = nullptr;
  QPushButton* analisi_ = nullptr;
  QPushButton* ok_ = nullptr;
  QPushButton* annulla_ = nullptr;
};

// Opens the editor, modally, on top (the top-level Quadro, index 12 of the
// manager's fixed list); inizio, when given, is a Quadro nested in top to
// start on. True when "OK" stored changes.
bool ApriEditorQuadro(QWidget* parent, TContestoProgramma& contesto, T_Quadro& top,
                      T_Quadro* inizio = nullptr);

}  // namespace calvendo::ui
