import type { HelpBlock } from "./types";

export interface CuratedHelpEntry {
  route: string;
  title?: string;
  blocks: HelpBlock[];
}

interface Guide {
  title?: string;
  lead: string;
  steps?: string[];
  stepsTitle?: string;
  actions?: [icon: string, label: string, desc: string][];
  tips?: string[];
  warning?: string;
  faq?: [q: string, a: string][];
}

function guide(route: string, g: Guide): CuratedHelpEntry {
  const blocks: HelpBlock[] = [{ type: "lead", text: g.lead }];
  if (g.steps) {
    blocks.push({ type: "heading", text: g.stepsTitle ?? "Pas cu pas" });
    blocks.push({ type: "steps", items: g.steps.map((text) => ({ text })) });
  }
  if (g.actions) {
    blocks.push({ type: "heading", text: "Ce mai poți face" });
    blocks.push({ type: "actions", items: g.actions.map(([icon, label, desc]) => ({ icon, label, desc })) });
  }
  for (const text of g.tips ?? []) blocks.push({ type: "tip", text });
  if (g.warning) blocks.push({ type: "warning", text: g.warning });
  if (g.faq) {
    blocks.push({ type: "heading", text: "Întrebări frecvente" });
    blocks.push({ type: "faq", items: g.faq.map(([q, a]) => ({ q, a })) });
  }
  return g.title ? { route, title: g.title, blocks } : { route, blocks };
}

/** The guides shipped with the client; operators' overrides replace them without a release. */
export const curatedHelpContent: CuratedHelpEntry[] = [
  guide("/dashboard", {
    title: "Tabloul de bord",
    lead: "Tabloul de bord arată dintr-o privire cum stă firma: **vânzările** lunii, **încasările**, facturile restante și ce urmează să scadă.",
    steps: [
      "Deschide **Tablou de bord** din meniu; cifrele sunt ale firmei selectate sus, în bara aplicației.",
      "Citește cardurile de sus: total facturat, încasat și sold de încasat.",
      "Apasă pe un card sau pe o factură restantă ca să ajungi direct la lista ei.",
      "Schimbă firma din bara de sus ca să vezi situația altei firme.",
    ],
    actions: [
      ["Receipt", "Facturi restante", "Deschide facturile neîncasate, ordonate după scadență."],
      ["TrendingUp", "Analize", "Graficele detaliate de vânzări și încasări."],
    ],
    tips: ["Cifrele se actualizează singure când emiți o factură sau înregistrezi o încasare."],
    faq: [
      ["De ce nu văd nicio cifră?", "Firma nu are încă documente emise. Emite prima factură din [Facturi](/facturi)."],
      ["Pot vedea altă firmă?", "Da, alege firma din bara de sus; tabloul se reîncarcă pentru ea."],
    ],
  }),
  guide("/agenda", {
    title: "Notes — tablourile echipei",
    lead: "Notes ține tablourile de lucru ale echipei: liste de sarcini, notițe și termene.",
    steps: [
      "Apasă **Board nou** și dă-i un nume.",
      "Deschide tabloul și adaugă sarcini cu **Task nou**.",
      "Mută sarcinile pe măsură ce avansează lucrul.",
    ],
    tips: ["Un tablou poate fi folosit de toată echipa firmei."],
  }),
  guide("/clienti", {
    title: "Clienți",
    lead: "Aici ții **clienții** firmei: datele de facturare, persoanele de contact, soldul și istoricul documentelor.",
    steps: [
      "Adaugă un client nou din butonul de deasupra listei.",
      "Scrie CUI-ul: denumirea, adresa și numărul de registru se completează din registrul firmelor.",
      "Verifică datele, adaugă e-mailul și telefonul de contact.",
      "Apasă **Salvează**; clientul apare în listă și poate fi ales pe facturi.",
    ],
    actions: [
      ["Search", "Caută", "Găsește un client după nume, CUI sau oraș."],
      ["Globe2", "Acces portal", "Trimite clientului acces la portalul unde își vede facturile."],
      ["FileText", "Fișa clientului", "Deschide clientul ca să-i vezi documentele, încasările și soldul."],
    ],
    tips: ["Pentru o persoană fizică lasă CUI-ul gol și completează numele și adresa."],
    faq: [
      ["Cum adaug un client?", "Din lista de clienți adaugă un client nou, completează CUI-ul ca să se preia datele automat, apoi **Salvează**."],
      ["Pot șterge un client cu facturi?", "Nu, un client cu documente emise poate fi doar dezactivat, ca istoricul să rămână corect."],
    ],
  }),
  guide("/oportunitati", {
    lead: "Oportunitățile sunt vânzările în lucru: fiecare trece prin etape până devine ofertă, comandă sau factură.",
    steps: [
      "Apasă **Oportunitate nouă**, alege clientul și valoarea estimată.",
      "Mută oportunitatea între etape pe măsură ce discuția avansează.",
      "Când clientul cere preț, apasă **Generează ofertă**.",
    ],
    tips: ["Valoarea pe etape arată cât ai de încasat în perioada următoare."],
  }),
  guide("/oferte", {
    title: "Oferte",
    lead: "Ofertele se scriu din blocuri de conținut, se trimit clientului printr-un link și pot fi acceptate sau semnate online.",
    steps: [
      "Apasă **Ofertă nouă** și alege clientul.",
      "Adaugă produsele, prețurile și textul ofertei; se salvează automat.",
      "Apasă **Trimite**: clientul primește un link unde citește, acceptă sau semnează oferta.",
      "Când clientul acceptă, facturează oferta.",
    ],
    tips: ["Un **Șablon nou** de ofertă te scutește de rescrierea acelorași texte."],
  }),
  guide("/proforme", {
    lead: "Proformele sunt facturi de avans: clientul plătește pe baza lor, iar tu le transformi apoi în factură fiscală.",
    steps: [
      "Apasă **Adaugă proformă**, alege clientul și adaugă liniile.",
      "Trimite proforma clientului pe e-mail sau prin link.",
      "După plată, apasă **Convertește proforma în factură**.",
    ],
    tips: ["Proforma nu se trimite în e-Factura; factura rezultată da."],
  }),
  guide("/facturi", {
    title: "Facturi: cum emiți o factură",
    lead: "În **Facturi** emiți facturile către clienți, le trimiți pe e-mail și în e-Factura și urmărești încasarea lor.",
    steps: [
      "Apasă **Factură nouă**.",
      "Alege clientul (sau adaugă-l pe loc) și seria facturii.",
      "Adaugă produsele sau serviciile: cantitate, preț și cota de TVA; totalurile se calculează singure.",
      "Verifică previzualizarea și apasă **Emite**.",
      "Trimite factura clientului pe e-mail și, pentru clienți firme, în e-Factura.",
    ],
    actions: [
      ["Send", "Trimite factura", "Factura pleacă la adresa clientului, cu PDF-ul atașat."],
      ["Undo2", "Stornare", "Factura de stornare anulează o factură greșită."],
      ["Copy", "Duplică", "Pornește o factură nouă cu aceleași linii."],
      ["Wallet", "Încasează plată", "Înregistrează plata primită pe factură."],
    ],
    tips: [
      "Pentru facturi care se repetă lunar folosește facturile recurente: se emit singure după program.",
      "Trimiterea automată în e-Factura se activează din [Setări facturare](/setari/facturare).",
    ],
    warning: "O factură emisă nu se mai modifică: o greșeală se corectează prin stornare și o factură nouă.",
    faq: [
      ["Cum emit o factură?", "Din **Facturi** apasă **Factură nouă**, alege clientul, adaugă liniile și apasă **Emite**."],
      ["Cum trimit o factură pe email?", "Deschide factura și trimite-o clientului; adresa lui se completează singură, iar PDF-ul pleacă atașat."],
      ["Cum activez trimiterea automată la 5 zile?", "În [Setări facturare](/setari/facturare) pornește trimiterea automată în e-Factura; facturile pleacă în termenul legal de 5 zile."],
    ],
  }),
  guide("/comenzi-clienti", {
    lead: "Comenzile clienților adună ce ți s-a cerut, ca să le livrezi și să le facturezi fără să rescrii liniile.",
    steps: [
      "Apasă **Comandă nouă**, alege clientul și produsele.",
      "Urmărește starea comenzii până la livrare.",
      "Transformă comanda în aviz sau factură.",
    ],
  }),
  guide("/liste-preturi", {
    lead: "Listele de prețuri dau prețuri speciale unui client sau unei perioade; pe facturi prețul se ia automat din lista potrivită.",
    steps: ["Adaugă o listă nouă și dă-i un nume.", "Adaugă produsele cu prețul special.", "Atribuie lista clienților care beneficiază de ea."],
  }),
  guide("/contracte", {
    title: "Contracte",
    lead: "Contractele se redactează din șabloane, se trimit clientului și se semnează electronic, cu istoricul fiecărei versiuni.",
    steps: [
      "Apasă **Contract nou** și alege clientul și șablonul.",
      "Completează sau modifică textul în editor.",
      "Apasă **Trimite client**: clientul primește un link pentru semnare.",
      "Urmărește starea: trimis, văzut, semnat.",
    ],
    actions: [
      ["FileSignature", "Semnează", "Semnează contractul cu semnătura ta sau cu tokenul calificat."],
      ["Download", "Descarcă PDF", "Copia semnată a contractului."],
    ],
    tips: ["Semnăturile și ștampila se încarcă o dată din [Semnături & media](/setari/semnaturi)."],
  }),
  guide("/avize", {
    lead: "Avizele însoțesc marfa livrată înainte de facturare; din ele emiți apoi factura.",
    steps: ["Apasă **Adaugă aviz**, alege clientul și produsele.", "Emite avizul și tipărește-l pentru transport.", "Când facturezi, apasă **Convertește avizul în factură**."],
  }),
  guide("/plati", {
    title: "Încasări și plăți",
    lead: "Aici înregistrezi **încasările** de la clienți și **plățile** către furnizori, pe casă sau pe bancă.",
    steps: [
      "Adaugă o încasare (sau o plată) din butonul de deasupra listei.",
      "Alege partenerul și factura pe care o stingi.",
      "Alege contul de trezorerie (casa sau banca) și suma.",
      "Salvează; factura trece pe încasată sau parțial încasată.",
    ],
    tips: ["Extrasul băncii se aduce cu **Import extras de cont**; tranzacțiile se potrivesc apoi pe facturi."],
    warning: "Încasările în numerar de la o firmă au un plafon zilnic legal; aplicația te avertizează când îl depășești.",
  }),
  guide("/chitante", {
    lead: "Chitanțele dovedesc încasările în numerar; se emit din încasarea pe casă.",
    steps: ["Înregistrează încasarea pe casă.", "Emite chitanța pentru încasarea respectivă.", "Tipărește sau trimite chitanța clientului."],
  }),
  guide("/e-factura", {
    title: "e-Factura",
    lead: "**e-Factura** trimite facturile în sistemul ANAF și îți arată starea fiecăreia: în așteptare, validată sau respinsă.",
    steps: [
      "Conectează firma la SPV din [SPV & Bancă](/setari/integrari), o singură dată.",
      "Emite factura ca de obicei în **Facturi**.",
      "Apasă **Trimite la ANAF** sau lasă trimiterea automată să o facă.",
      "Urmărește starea în această listă; o factură respinsă arată motivul primit de la ANAF.",
    ],
    actions: [
      ["RefreshCw", "Sincronizează status din ANAF", "Întreabă din nou ANAF de starea facturilor trimise."],
      ["Download", "Descarcă răspuns ANAF (ZIP)", "Mesajul de validare primit de la ANAF."],
    ],
    tips: ["Facturile către firme se trimit în 5 zile lucrătoare de la emitere."],
    faq: [["De ce e respinsă factura?", "Deschide rândul ei: motivul ANAF apare acolo. Corectează prin stornare și o factură nouă."]],
  }),
  guide("/furnizori", {
    lead: "Furnizorii firmei, cu datele lor de facturare și soldul datorat.",
    steps: ["Apasă **Adaugă furnizor nou**.", "Scrie CUI-ul ca să se preia datele din registru.", "Salvează."],
  }),
  guide("/facturi-furnizori", {
    lead: "Facturile primite de la furnizori prin SPV se descarcă aici automat, gata de înregistrat.",
    steps: ["Conectează SPV-ul din [SPV & Bancă](/setari/integrari).", "Importă facturile primite din SPV.", "Deschide factura și înregistreaz-o pe cheltuieli sau pe stoc (NIR)."],
  }),
  guide("/nir", {
    title: "Recepție (NIR)",
    lead: "**NIR-ul** (notă de intrare-recepție) înregistrează marfa primită de la furnizor și o bagă în stoc.",
    steps: [
      "Apasă **NIR nou** sau pornește-l din factura primită.",
      "Alege furnizorul, gestiunea și documentul de însoțire.",
      "Verifică liniile: cantitatea primită și prețul de achiziție.",
      "Salvează; stocul gestiunii crește cu marfa recepționată.",
    ],
    tips: ["Diferențele dintre facturat și primit se notează pe linie, înainte de salvare."],
  }),
  guide("/cheltuieli", {
    lead: "Cheltuielile firmei, inclusiv bonurile fotografiate cu telefonul.",
    steps: ["Apasă **Cheltuială nouă**, sau **Bon nou din poză** pentru un bon fotografiat.", "Verifică suma, data și furnizorul.", "Alege categoria și salvează."],
  }),
  guide("/produse-servicii", {
    lead: "Catalogul de produse și servicii pe care le vinzi sau le cumperi, cu prețuri, TVA și unitate de măsură.",
    steps: ["Apasă **Produs/serviciu nou**.", "Completează denumirea, unitatea de măsură, prețul și cota de TVA.", "Salvează; produsul poate fi ales pe documente."],
  }),
  guide("/gestiune", {
    lead: "Gestiunile sunt depozitele sau magazinele firmei; fiecare are stocul ei.",
    steps: ["Apasă **Gestiune nouă** și dă-i un nume.", "Alege metoda de descărcare a stocului.", "Vezi soldurile pe produs în fiecare gestiune."],
  }),
  guide("/contabilitate", {
    title: "Jurnal & Plan de conturi",
    lead: "Jurnalul contabil arată notele generate din documente, planul de conturi și balanța de verificare.",
    steps: ["Alege perioada.", "Deschide o notă ca să vezi documentul din care provine.", "Tipărește balanța sau export-o."],
  }),
  guide("/setari/cont", {
    title: "Cont & firmă",
    lead: "Datele firmei care apar pe documente: denumire, CUI, adresă, conturi bancare și logo.",
    steps: ["Verifică datele preluate la înregistrare.", "Adaugă conturile bancare.", "Salvează."],
  }),
  guide("/setari/facturare", {
    title: "Facturare & documente",
    lead: "Seriile documentelor, scadența implicită, textele de pe factură și trimiterea automată în e-Factura.",
    steps: ["Apasă **Adaugă serie** pentru fiecare tip de document.", "Alege seria implicită.", "Pornește trimiterea automată în e-Factura dacă o dorești."],
  }),
  guide("/utilizatori", {
    title: "Echipă & acces",
    lead: "Colegii care lucrează în firmă și ce pot face: invitații, roluri și dezactivări.",
    steps: ["Apasă **Invită utilizator**.", "Scrie e-mailul colegului și alege rolul.", "Colegul primește un link și își face parola."],
  }),
  guide("/agenti-vanzari", {
    lead: "Agenții de vânzări ai firmei și comisioanele lor, calculate din facturile pe care le aduc.",
    steps: ["Adaugă agentul cu numele și procentul de comision.", "Alege agentul pe facturile lui.", "Urmărește vânzările și comisionul fiecăruia în listă."],
  }),
  guide("/comenzi-furnizori", {
    lead: "Comenzile trimise furnizorilor, ca să știi ce marfă aștepți și să o recepționezi ușor.",
    steps: ["Apasă **Comandă nouă** și alege furnizorul.", "Adaugă produsele și cantitățile.", "Când marfa sosește, recepționeaz-o prin [NIR](/nir)."],
  }),
  guide("/produse-servicii/sgr", {
    lead: "Garanția SGR pentru ambalajele returnabile: ce ai încasat și ce ai returnat clienților.",
    steps: ["Marchează produsele cu ambalaj SGR în catalog.", "Garanția se adaugă pe documentele de vânzare ale acestor produse.", "Urmărește aici soldul garanțiilor pe perioadă."],
  }),
  guide("/produse-servicii/aprovizionare", {
    lead: "Aprovizionarea arată produsele care au coborât sub stocul minim și cât trebuie comandat.",
    steps: ["Stabilește stocul minim pe produse.", "Deschide lista: produsele sub minim apar cu cantitatea propusă.", "Comandă-le furnizorilor din [Comenzi furnizori](/comenzi-furnizori)."],
  }),
  guide("/pos", {
    title: "Casă de marcat (POS)",
    lead: "Vânzarea rapidă la tejghea: bonul curent, produsele și încasarea.",
    steps: ["Caută produsul și apasă **Adaugă produs**.", "Verifică bonul curent și cantitățile.", "Încasează numerar sau cu cardul; stocul scade automat."],
  }),
  guide("/restaurant", {
    lead: "Mesele restaurantului, comenzile lor și notele de plată.",
    steps: ["Adaugă mesele salonului.", "Deschide o masă și adaugă produsele comandate.", "La plată, închide nota mesei."],
  }),
  guide("/service-auto", {
    lead: "Lucrările atelierului auto: mașina clientului, manopera și piesele folosite.",
    steps: ["Deschide o lucrare nouă pentru mașina clientului.", "Adaugă manopera și piesele folosite.", "Facturează lucrarea când e gata."],
  }),
  guide("/transferuri", {
    lead: "Transferurile mută marfa dintre gestiuni, cu documentul lor.",
    steps: ["Apasă **Transfer nou între gestiuni**.", "Alege gestiunea de plecare și cea de destinație.", "Adaugă liniile de marfă și salvează; stocurile se actualizează în ambele gestiuni."],
  }),
  guide("/inventariere", {
    lead: "Inventarierea compară stocul scriptic cu cel numărat și înregistrează diferențele.",
    steps: ["Apasă **Inventariere nouă** și alege gestiunea.", "Completează cantitățile numărate.", "Finalizează: plusurile și minusurile se înregistrează ca ajustări de stoc."],
  }),
  guide("/loturi", {
    title: "Loturi și termene de expirare",
    lead: "Loturile țin evidența mărfii cu termen de valabilitate, ca să vinzi întâi ce expiră întâi.",
    steps: ["Apasă **Lot nou** și alege produsul.", "Completează numărul lotului și data expirării.", "Urmărește în listă loturile care expiră curând."],
  }),
  guide("/stoc-rapoarte", {
    lead: "Mișcările de stoc și rapoartele lor: intrări, ieșiri, fișa de magazie și soldurile.",
    steps: ["Alege gestiunea și perioada.", "Deschide raportul dorit.", "Exportă sau tipărește raportul."],
  }),
  guide("/logistica-3pl", {
    lead: "Logistica 3PL ține marfa depozitată pentru alte firme, separat de stocul propriu.",
    steps: ["Adaugă clientul de logistică.", "Înregistrează intrările și ieșirile mărfii lui.", "Facturează depozitarea pe perioadă."],
  }),
  guide("/productie", {
    title: "Rețetar și producție",
    lead: "Rețetele spun din ce se face un produs; comenzile de producție consumă materiile prime și adaugă produsul finit în stoc.",
    steps: ["Apasă **Rețetă nouă** și adaugă materiile prime cu cantitățile lor.", "Apasă **Comandă producție nouă** și alege rețeta și cantitatea.", "Finalizează comanda: materiile prime ies din stoc, produsul finit intră."],
  }),
  guide("/etransport", {
    title: "e-Transport (UIT)",
    lead: "Declarațiile e-Transport pentru mărfurile cu risc fiscal ridicat și codurile UIT primite de la ANAF.",
    steps: ["Apasă **Declarație nouă**.", "Completează transportul, marfa și vehiculul; salvează ca ciornă.", "Trimite declarația la ANAF și dă șoferului codul UIT primit."],
  }),
  guide("/plati/instrumente", {
    lead: "Cecurile și biletele la ordin primite sau emise, cu scadența și starea lor.",
    steps: ["Apasă **Instrument nou**.", "Completează tipul, suma, data emiterii și scadența.", "Marchează instrumentul ca încasat sau plătit la scadență."],
  }),
  guide("/contabilitate/active", {
    title: "Mijloace fixe și amortizare",
    lead: "Mijloacele fixe ale firmei și amortizarea lor lunară.",
    steps: ["Apasă **Mijloc fix nou**.", "Completează valoarea, data punerii în funcțiune și durata de amortizare.", "Salvează: graficul de amortizare se generează singur."],
  }),
  guide("/contabilitate/registru-inventar", {
    lead: "Registrul inventar adună anual elementele de activ și pasiv inventariate.",
    steps: ["Alege anul.", "Verifică elementele preluate din evidență.", "Tipărește registrul."],
  }),
  guide("/contabilitate/leasing", {
    lead: "Contractele de leasing și graficul ratelor lor.",
    steps: ["Apasă **Contract de leasing nou**.", "Completează valoarea, avansul și numărul de rate.", "Apasă **Salvează + generează grafic** ca să obții ratele lunare."],
  }),
  guide("/contabilitate/declaratii", {
    lead: "Declarațiile fiscale ale firmei, pregătite din datele contabile.",
    steps: ["Alege declarația și perioada.", "Verifică valorile calculate.", "Descarcă fișierul și depune-l la ANAF."],
  }),
  guide("/contabilitate/diferente-curs", {
    lead: "Reevaluarea soldurilor în valută la cursul de la sfârșitul lunii și diferențele de curs rezultate.",
    steps: ["Alege luna.", "Verifică soldurile în valută și cursul folosit.", "Înregistrează diferențele de curs în contabilitate."],
  }),
  guide("/contabilitate/impozit-profit", {
    lead: "Calculul impozitului pe profit pentru declarația D101.",
    steps: ["Alege perioada.", "Verifică veniturile, cheltuielile și ajustările fiscale.", "Folosește rezultatul în declarație."],
  }),
  guide("/contabilitate/intrastat", {
    lead: "Declarația Intrastat pentru schimburile de bunuri cu alte state din UE.",
    steps: ["Alege luna.", "Verifică liniile preluate din facturile intracomunitare.", "Exportă declarația."],
  }),
  guide("/contabilitate/d300", {
    title: "D300 — decontul de TVA",
    lead: "Foaia de lucru a decontului de TVA (D300), calculată din jurnalele de vânzări și cumpărări.",
    steps: ["Alege perioada.", "Verifică rândurile calculate ale decontului.", "Folosește valorile la depunerea D300."],
  }),
  guide("/contabilitate/jurnal-tva", {
    title: "Jurnal TVA",
    lead: "Jurnalele de vânzări și cumpărări pentru TVA, din facturile emise și primite.",
    steps: ["Alege luna și tipul jurnalului.", "Verifică facturile și cotele de TVA.", "Tipărește sau exportă jurnalul."],
  }),
  guide("/contabilitate/scadentar", {
    lead: "Scadențarul arată ce ai de încasat și de plătit, pe termene, cu restanțele evidențiate.",
    steps: ["Alege clienții sau furnizorii.", "Vezi sumele pe intervale de scadență.", "Deschide un partener ca să-i vezi documentele restante."],
  }),
  guide("/contabilitate/fisa-partener", {
    lead: "Fișa partenerului: toate documentele și plățile unui client sau furnizor, cu soldul.",
    steps: ["Alege partenerul și perioada.", "Verifică rulajul și soldul.", "Tipărește fișa pentru o confirmare de sold."],
  }),
  guide("/contabilitate/registru-casa", {
    lead: "Registrul de casă zilnic, cu încasările și plățile în numerar.",
    steps: ["Alege casa și ziua.", "Verifică soldul inițial, încasările, plățile și soldul final.", "Tipărește registrul."],
  }),
  guide("/contabilitate/previziune-trezorerie", {
    lead: "Previziunea de trezorerie estimează banii din conturi în săptămânile următoare, din scadențe.",
    steps: ["Alege orizontul de timp.", "Urmărește încasările și plățile așteptate.", "Vezi din timp perioadele cu sold negativ."],
  }),
  guide("/contabilitate/situatii-financiare", {
    lead: "Bilanțul și contul de profit și pierdere, din balanța de verificare.",
    steps: ["Alege anul.", "Verifică formularele generate.", "Exportă situațiile pentru depunere."],
  }),
  guide("/contabilitate/inchideri", {
    title: "Închideri de lună",
    lead: "Închiderea de lună înregistrează amortizarea, diferențele de curs și închiderea conturilor de venituri și cheltuieli.",
    steps: ["Alege luna.", "Parcurge pașii închiderii în ordine.", "Închide luna; documentele ei nu mai pot fi modificate."],
    warning: "O lună închisă nu mai acceptă documente noi; redeschiderea trebuie făcută cu atenție.",
  }),
  guide("/rapoarte", {
    lead: "Rapoartele manageriale: vânzări, marje, încasări și cheltuieli pe perioade.",
    steps: ["Alege raportul și perioada.", "Filtrează după client, produs sau agent.", "Exportă raportul."],
  }),
  guide("/contabilitate/doc-via", {
    lead: "Docvia trimite contabilului documentele firmei printr-un link securizat.",
    steps: ["Apasă **Link nou pentru contabil**.", "Trimite codul de acces contabilului.", "Contabilul descarcă documentele sau exportul pentru programul lui."],
  }),
  guide("/contabilitate/saft", {
    title: "SAF-T (D406)",
    lead: "Fișierul SAF-T (D406) cu datele contabile ale firmei, cerut de ANAF.",
    steps: ["Alege perioada de raportare.", "Apasă **Generează SAF-T**.", "Descarcă fișierul și depune-l la ANAF."],
  }),
  guide("/analize", {
    title: "Analize — prezentare generală",
    lead: "Indicatorii principali ai firmei: vânzări, încasări, profitabilitate și stocuri, pe perioade.",
    steps: ["Alege perioada.", "Urmărește indicatorii și evoluția lor.", "Deschide analiza detaliată a fiecărei secțiuni."],
  }),
  guide("/analize/vanzari", {
    lead: "Analiza vânzărilor pe perioade, clienți și produse.",
    steps: ["Alege perioada.", "Compară vânzările cu perioada anterioară.", "Vezi produsele și clienții care aduc cele mai mari vânzări."],
  }),
  guide("/analize/clienti", {
    lead: "Analiza clienților: cine cumpără cel mai mult, cine plătește la timp și cine nu a mai cumpărat.",
    steps: ["Alege perioada.", "Ordonează clienții după vânzări sau după restanțe.", "Deschide un client ca să-i vezi detaliile."],
  }),
  guide("/analize/profitabilitate", {
    lead: "Profitabilitatea pe produse și clienți: vânzări, costuri și marja rezultată.",
    steps: ["Alege perioada.", "Vezi marja pe produs și pe client.", "Găsește produsele vândute sub cost."],
  }),
  guide("/analize/incasari", {
    lead: "Analiza încasărilor: ce s-a încasat, ce e restant și în cât timp plătesc clienții.",
    steps: ["Alege perioada.", "Urmărește încasările și restanțele.", "Vezi clienții cu cele mai mari întârzieri."],
  }),
  guide("/analize/stocuri", {
    lead: "Analiza stocurilor: valoarea stocului, rotația și produsele fără mișcare.",
    steps: ["Alege gestiunea.", "Vezi valoarea și rotația stocului.", "Găsește produsele care stau nevândute."],
  }),
  guide("/setari/integrari", {
    title: "SPV & Bancă",
    lead: "Conexiunile firmei: SPV-ul ANAF pentru e-Factura și e-Transport, banca și plățile cu cardul.",
    steps: ["Conectează SPV-ul cu certificatul digital al firmei.", "Conectează contul bancar pentru extrase automate.", "Activează plățile cu cardul dacă vrei ca clienții să plătească online."],
  }),
  guide("/setari/comunicare", {
    lead: "Cum trimite firma e-mailuri și SMS-uri: expeditorul, serverul de e-mail și notificările.",
    steps: ["Completează numele și adresa expeditorului.", "Configurează serverul de e-mail dacă vrei să trimiți de pe domeniul tău.", "Alege ce notificări primesc clienții."],
  }),
  guide("/setari/semnaturi", {
    title: "Semnături & media",
    lead: "Semnătura și ștampila care apar pe documente și metoda implicită de semnare.",
    steps: ["Desenează sau încarcă semnătura.", "Încarcă ștampila firmei.", "Apasă **Salvează semnătura**."],
  }),
  guide("/setari/aplicatie", {
    title: "Aplicație & module",
    lead: "Modulele firmei, meniul și lucrul fără internet în aplicația desktop.",
    steps: ["Pornește modulele de care ai nevoie (transport, agricultură).", "Ascunde din meniu secțiunile pe care nu le folosești.", "Apasă **Descarcă tot pentru offline** ca să lucrezi și fără internet."],
  }),
  guide("/setari/import-migrare", {
    lead: "Importul de migrare aduce clienții, produsele și soldurile din programul folosit până acum.",
    steps: ["Alege sursa datelor (de exemplu un fișier Excel).", "Încarcă fișierul și potrivește coloanele.", "Verifică previzualizarea și pornește importul."],
  }),
  guide("/setari/portal-clienti", {
    title: "Portal client",
    lead: "Portalul unde clienții își văd facturile, ofertele și contractele și plătesc online.",
    steps: ["Alege culorile și logo-ul portalului.", "Activează ce vede clientul în portal.", "Trimite clienților accesul din fișa lor."],
  }),
  guide("/utilizatori/roluri", {
    title: "Roluri & permisiuni",
    lead: "Rolurile spun ce poate face fiecare coleg în fiecare modul.",
    steps: ["Apasă **Rol nou** și dă-i un nume.", "Bifează permisiunile pe module.", "Atribuie rolul colegilor din [Echipă & acces](/utilizatori)."],
  }),
  guide("/admin/vignete", {
    lead: "Comenzile de viniete din magazinul public și setările lui: prețuri, comision, e-mailuri.",
    steps: ["Urmărește comenzile noi și starea lor.", "Emite vinieta sau rezolvă comenzile eșuate.", "Ajustează prețurile și comisionul platformei."],
  }),
  guide("/admin/docs", {
    title: "Editor documentație",
    lead: "Editorul de documentație rescrie orice ghid din centrul de ajutor fără o versiune nouă a aplicației.",
    steps: ["Caută articolul în listă și deschide-l.", "Modifică titlul, rezumatul și blocurile.", "Apasă **Salvează**: ghidul nou apare imediat pentru toți."],
    tips: ["**Revino la implicit** șterge modificarea și aduce înapoi textul livrat cu aplicația."],
  }),
  guide("/hr/eu", {
    title: "Contul meu (self-service)",
    lead: "**Contul meu** este pagina fiecărui angajat: profilul, fluturașii de salariu, cererile de concediu și documentele din dosar.",
    steps: [
      "Deschide **Contul meu** din zona Resurse umane; vezi profilul tău așa cum l-a completat HR.",
      "La **Fluturașii mei** descarcă fluturașul lunii dorite ca PDF.",
      "La **Cererile mele de concediu** apasă **Cerere**, alege tipul și perioada, apoi **Depune cererea**.",
      "La **Documentele mele** găsești actele încărcate în dosarul tău.",
    ],
    tips: ["O cerere depusă așteaptă aprobarea HR; starea ei se schimbă în listă după ce este aprobată sau respinsă."],
    faq: [
      ["De ce văd „Cont neasociat”?", "Utilizatorul tău nu este legat de o fișă de angajat. Cere HR-ului să te asocieze din Resurse umane → Angajați, cu butonul **Asociază cont ERP (self-service)**."],
    ],
  }),
  guide("/hr/angajati", {
    title: "Angajați și contracte de muncă",
    lead: "Evidența salariaților firmei: datele personale, contractele individuale de muncă (CIM), dosarul cu documente și echipamentul primit.",
    steps: [
      "Apasă **Adaugă angajat** și completează **Nume**, **Prenume**, funcția și data angajării, apoi **Salvează**.",
      "Din rândul angajatului deschide **Contracte** și adaugă contractul: **Nr. contract**, **Data început**, **Salariu brut (RON)**.",
      "Deschide **Dosar (documente + echipament)** ca să încarci documente sau să generezi o adeverință.",
      "Folosește **Asociază cont ERP (self-service)** ca angajatul să-și vadă fluturașii în Contul meu.",
    ],
    actions: [
      ["Search", "Caută angajat", "După nume, CNP sau funcție; bifează „Doar activi” ca să ascunzi plecații."],
      ["FileText", "Generează adeverință (PDF)", "Adeverința de salariat, din dosarul angajatului, cu scopul cerut."],
      ["Bell", "Alerte HR (30 zile)", "Contractele și documentele care expiră în următoarele 30 de zile."],
    ],
    tips: ["Un angajat plecat se **Dezactivează**, nu se șterge: istoricul de pontaj și salarii rămâne."],
    faq: [
      ["Unde modific salariul unui angajat?", "În **Contracte**: deschide contractul lui și schimbă salariul brut, apoi **Actualizează**."],
    ],
  }),
  guide("/hr/structura", {
    title: "Structura organizatorică",
    lead: "Departamentele și posturile (funcțiile) firmei, cu codul COR folosit în contracte și în Revisal.",
    steps: [
      "Scrie **Nume departament** și apasă **Adaugă departament**.",
      "La **Posturi (funcții)** scrie **Denumire post** și **Cod COR**, apoi **Adaugă post**.",
      "Alege postul potrivit când completezi funcția angajatului.",
    ],
    tips: ["Codul COR corect contează: el ajunge în registrul salariaților la transmiterea în Revisal."],
  }),
  guide("/hr/pontaj", {
    title: "Pontaj lunar",
    lead: "Pontajul arată, pe fiecare angajat și lună, zilele lucrate, concediul, medicalele și zilele fără plată; din el se calculează salariile.",
    steps: [
      "Alege luna și anul pontajului.",
      "Completează pe rândul fiecărui angajat zilele lucrate și absențele.",
      "Apasă **Salvează rândul** pentru fiecare angajat modificat.",
      "Verifică totalurile înainte de calculul salariilor.",
    ],
    tips: ["Zilele pontate nu pot depăși zilele lucrătoare ale lunii; un rând salvat apare ca **Ciornă** până e confirmat."],
    faq: [
      ["Ce înseamnă „Zile lucrătoare”?", "Numărul de zile lucrătoare ale lunii, față de care se compară zilele pontate."],
    ],
  }),
  guide("/hr/concedii", {
    title: "Concedii: cereri și aprobare",
    lead: "Cererile de concediu ale angajaților (odihnă, medical, fără plată…) trec printr-un flux de aprobare.",
    steps: [
      "Apasă **Cerere nouă**, alege **Angajat**, tipul și perioada (**De la** și **Până la**).",
      "Adaugă, dacă e cazul, **Motiv** și apasă **Trimite**.",
      "Cererea apare „În așteptare”; cel care aprobă apasă **Aprobă** sau **Respinge**.",
    ],
    tips: ["Angajații își pot depune singuri cererile din **Contul meu**."],
    faq: [
      ["Pot anula o cerere greșită?", "Da, cu **Șterge cererea** din rândul ei, după confirmare."],
    ],
  }),
  guide("/hr/concedii-medicale", {
    title: "Centralizator concedii medicale",
    lead: "Centralizatorul concediilor medicale din lună, grupat pe codul de indemnizație CNAS, ca anexă la statul de plată.",
    steps: [
      "Alege **Luna** și **Anul**.",
      "La **Certificate** vezi fiecare certificat medical din perioadă.",
      "La **Pe cod CNAS** vezi zilele și sumele grupate pe cod de indemnizație.",
    ],
    tips: ["Certificatele se introduc pe angajat; centralizatorul doar le adună pentru declarații."],
  }),
  guide("/hr/salarizare", {
    title: "Salarizare și fluturași",
    lead: "Statul de plată al lunii: salariul brut, contribuțiile, impozitul, salariul net și costul total al angajatorului.",
    steps: [
      "Alege luna și verifică întâi pontajul ei.",
      "Apasă **Calculează salarii**; statul se calculează pentru toți angajații activi.",
      "Verifică totalurile și **Cost total** pe firmă.",
      "Apasă **Descarcă fluturaș** pe rândul unui angajat ca să obții fluturașul PDF.",
    ],
    tips: ["Dacă schimbi pontajul după calcul, apasă din nou **Calculează salarii** ca sumele să se actualizeze."],
    warning: "Calculul folosește salariile din contractele active; un angajat fără contract nu apare în stat.",
    faq: [
      ["Angajații își văd fluturașii?", "Da, în **Contul meu**, dacă au un cont ERP asociat fișei lor."],
    ],
  }),
  guide("/hr/revisal", {
    title: "Revisal (REGES)",
    lead: "Transmiterea contractelor de muncă în registrul general al salariaților (REGES-ONLINE al Inspecției Muncii).",
    stepsTitle: "Configurare și transmitere",
    steps: [
      "La **Conectare REGES-ONLINE (Inspecția Muncii)** completează **User API** și **Parolă API** și alege **Mediu**: începe cu **Test (recomandat)**.",
      "Apasă **Testează conexiunea**, apoi **Salvează**.",
      "În lista contractelor netransmise apasă **Vezi mesajul REGES** ca să verifici datele trimise.",
      "Apasă **Transmite** pe contract; starea lui devine transmis.",
    ],
    tips: ["Dacă ai depus contractul direct în REGES-ONLINE, folosește **Marchează manual transmis (fără API)**."],
    warning: "În mediul **Producție** transmiterea ajunge la Inspecția Muncii; verifică mesajul înainte.",
  }),
  guide("/proiecte", {
    title: "Proiecte",
    lead: "Proiectele echipei, cu sarcinile pe un board, timpul lucrat, echipa, echipamentul și facturarea orelor către client.",
    steps: [
      "Apasă **Proiect nou**, completează **Denumire**, **Descriere**, **Prioritate** și **Termen**, apoi **Creează proiect**.",
      "Deschide proiectul: pe board adaugă sarcini cu **+ Sarcină (Enter)** și mută-le între coloane.",
      "Adaugă membri în echipă și setează **Tarif orar per membru**.",
      "Alege **Mod de facturare** și apasă **Facturează** ca să emiți factura orelor lucrate.",
    ],
    actions: [
      ["Search", "Caută proiect", "Găsește un proiect după nume; filtrează după status."],
      ["Pencil", "Editează", "Schimbă numele, managerul, statusul, prioritatea sau termenul proiectului."],
      ["Wrench", "Echipament", "Echipamentul asignat proiectului, din pagina lui."],
    ],
    tips: ["Un proiect fără client nu poate fi facturat; alege clientul din **Editează**."],
    faq: [
      ["Cine vede proiectele?", "Colegii care au dreptul de a vedea proiecte în rolul lor."],
    ],
  }),
  guide("/sarcini", {
    title: "Sarcinile mele",
    lead: "Sarcinile tale din toate proiectele, într-o singură listă.",
    steps: [
      "La **Ale cui** alege **Ale mele** sau **Toate**.",
      "Filtrează după status ca să vezi doar ce e de făcut.",
      "Apasă **Marchează finalizat** când termini o sarcină.",
    ],
    tips: ["Sarcinile noi se adaugă din board-ul proiectului, din [Proiecte](/proiecte)."],
  }),
  guide("/tichete", {
    title: "Tichete de suport",
    lead: "Tichetele clienților, cu prioritate, termene SLA, discuția cu clientul și notele interne ale echipei.",
    steps: [
      "Apasă **Tichet nou**, completează **Subiect**, **Descriere** și **Prioritate**, apoi **Creează tichet**.",
      "Deschide tichetul și scrie răspunsul în **Scrie un răspuns...**, apoi **Trimite**.",
      "Pentru colegi folosește **Notă internă**: nu se trimite clientului.",
      "Schimbă **Status** când tichetul e rezolvat.",
    ],
    tips: ["Tichetele cu termenul depășit sunt marcate **SLA depășit**; rezolvă-le întâi pe acelea."],
    faq: [
      ["Cum văd doar tichetele mele?", "Alege **Ale mele** la filtrul **Ale cui**."],
    ],
  }),
  guide("/echipament", {
    title: "Echipament",
    lead: "Evidența echipamentelor firmei (scule, aparate, laptopuri) și cui sau cărui proiect sunt date.",
    steps: [
      "Apasă **Adaugă echipament**, completează **Denumire** și **Categorie**, apoi **Salvează**.",
      "Apasă **Asignează** ca să dai echipamentul unui angajat sau unui proiect.",
      "La returnare apasă **Eliberează**; echipamentul redevine disponibil.",
    ],
    tips: ["Echipamentul dat unui angajat apare și în dosarul lui din Resurse umane → Angajați."],
  }),
  guide("/colaboratori", {
    title: "Colaboratori externi",
    lead: "Colaboratorii externi (persoane sau firme) care lucrează pe proiecte, cu tariful lor orar.",
    steps: [
      "Apasă **Adaugă colaborator** și completează **Nume persoană**.",
      "Pentru o firmă scrie CUI-ul și apasă **Caută în ANAF** ca datele să se preia automat, sau **Alege dintr-un client existent…**.",
      "Completează **Tarif orar** și **Salvează**.",
      "Adaugă colaboratorul pe proiect din pagina proiectului.",
    ],
    tips: ["Tariful orar se folosește la costul proiectului când colaboratorul pontează timp pe el."],
  }),
  guide("/transport/dispecerat", {
    title: "Dispecerat",
    lead: "Panoul dispecerului pune față în față cursele neasignate și flota disponibilă și alocă cursele cu verificări: ore de conducere, documente, ADR.",
    steps: [
      "Alege o cursă din lista curselor de alocat.",
      "Apasă **Alocă**, alege vehiculul și **Șofer**; varianta marcată **Recomandat** e cea mai potrivită.",
      "Apasă **Verifică disponibilitate & conformitate** ca să vezi dacă șoferul are ore de condus și documentele valabile.",
      "Confirmă cu **Alocă**; cursa trece la vehicul și șofer.",
    ],
    tips: ["Marfa periculoasă cere vehicul și șofer cu **ADR**; verificarea te avertizează când lipsește."],
  }),
  guide("/transport/curse", {
    title: "Curse",
    lead: "Cursele planificate și în derulare: traseul, marfa, vehiculul și șoferul, costurile și profitul fiecăreia.",
    steps: [
      "Apasă **Cursă nouă**, completează **Cod cursă**, traseul, **Descriere marfă** și **Preț agreat**, apoi **Creează**.",
      "Alocă vehiculul și șoferul din [Dispecerat](/transport/dispecerat).",
      "Urmărește cursa cu **Tracking & ETA**: distanța rămasă și sosirea estimată.",
      "Adaugă costurile la **Costuri & profit** ca să vezi profitul real al cursei.",
    ],
    actions: [
      ["Search", "Caută curse", "După cod sau marfă; filtrează după stare."],
      ["Handshake", "Subcontractează", "Dă cursa unui transportator, cu costul subcontractării."],
      ["Globe2", "Publică pe bursele de transport conectate", "Publică marfa pe bursele conectate din [Burse de transport](/integrari)."],
    ],
    tips: ["Detaliul cursei strânge la un loc traseul, documentele și CMR-ul, costurile și retururile."],
    faq: [
      ["Cum aflu profitul unei curse?", "Deschide **Costuri & profit**: venitul minus costurile (combustibil, taxe, diurne) dă profitul."],
    ],
  }),
  guide("/transport/expeditii", {
    title: "Expediții",
    lead: "Expedițiile grupează marfa unui client (liniile de marfă, paleți, greutate) și cursele care o duc, cu costul pe palet și pe tonă.",
    steps: [
      "Apasă **Expediție nouă**, completează **Cod expediție** și **Creează**.",
      "Deschide expediția și adaugă liniile la **Linii marfă**.",
      "Apasă **Atașează cursă** ca să legi cursele care transportă marfa.",
      "Citește la **Curse consolidate** costul total, **Cost / palet** și **Cost / tonă**.",
    ],
    tips: ["Pregătirea coletelor pentru plecare se face în [Pick-Pack-Ship](/transport/expeditii/pick-pack)."],
  }),
  guide("/transport/expeditii/pick-pack", {
    title: "Pick · Pack · Ship",
    lead: "Pregătirea mărfii pentru expediere: culegerea din depozit, ambalarea și expedierea, care descarcă stocul.",
    steps: [
      "Alege expediția și apasă **Adaugă sarcină de culegere**.",
      "Marchează marfa culeasă, apoi ambalată, pe măsură ce lucrezi.",
      "Alege, dacă e cazul, **Cursă la expediere (opțional)** și expediază; marfa apare cu **Stoc descărcat**.",
    ],
    warning: "Expedierea descarcă stocul din gestiune; verifică cantitățile înainte.",
  }),
  guide("/transport/optimizare-rute", {
    title: "Optimizare rute",
    lead: "Calculează ordinea optimă a opririlor unei curse, cu distanța și durata estimată.",
    steps: [
      "Alege **Cursă**.",
      "Apasă **Optimizează ruta**.",
      "Citește **Distanță totală**, **Durată estimată** și **Segmente rută (ordine optimizată)**.",
    ],
    tips: ["Fără un motor de rutare configurat, distanța și durata sunt o estimare offline."],
  }),
  guide("/transport/devize", {
    title: "Devize de transport",
    lead: "Devizele sunt cotațiile de preț trimise clienților pentru un transport, cu costul estimat și marja.",
    steps: [
      "Apasă **Deviz nou**, completează **Cod deviz**, traseul și **Descriere marfă**.",
      "Scrie **Cost estimat** și **Preț ofertat**; marja se calculează singură.",
      "Apasă **Creează**.",
      "Când clientul acceptă, apasă **Convertește în cursă**.",
    ],
    tips: ["Cursa creată din deviz păstrează legătura: o vezi ca **Deviz sursă** în detaliul cursei."],
  }),
  guide("/transport/import-comenzi", {
    title: "Import comandă (AI)",
    lead: "Citește automat o comandă de transport primită pe e-mail sau ca PDF și pregătește din ea un draft de cursă.",
    steps: [
      "Lipește textul în **Textul comenzii** sau apasă **Încarcă PDF / fișier**.",
      "Apasă **Extrage cu AI**.",
      "Verifică la **Draft cursă extras** traseul, marfa și prețul, apoi creează cursa sau devizul.",
    ],
    warning: "Apelul AI se taxează ca SMS și cere funcția AI activă în Setări.",
  }),
  guide("/transport/flota", {
    title: "Flotă",
    lead: "Vehiculele flotei, cu documentele lor (ITP, RCA, CASCO, rovinietă) și costurile pe ultimele 12 luni.",
    steps: [
      "Apasă **Adaugă vehicul**, completează **Nr. înmatriculare**, **Marcă / Model** și **Clasă EURO**, apoi **Salvează**.",
      "Bifează **Certificat ADR** pentru vehiculele care pot duce marfă periculoasă.",
      "Deschide **Costuri** pe vehicul și adaugă documentele cu **Valabil până la** și cheltuielile.",
    ],
    actions: [
      ["Search", "Caută vehicule", "După numărul de înmatriculare sau marcă."],
      ["Coins", "Costuri & documente", "Costul total și costul pe km al vehiculului, documentele și expirarea lor."],
    ],
    tips: ["Documentele care expiră apar în [Taxe și asigurări](/transport/taxe-asigurari) și în notificările transportului."],
  }),
  guide("/transport/mentenanta", {
    title: "Mentenanță & piese",
    lead: "Planurile de revizie ale vehiculelor (la km sau la zile) și istoricul intervențiilor, cu piesele folosite și manopera.",
    steps: [
      "Apasă **Plan nou**, alege **Vehicul**, scrie **Denumire**, **Interval km** sau **Interval zile**, apoi **Creează**.",
      "La **Planuri & scadențe** urmărește **Următoarea scadență**: planurile apar **Curând** sau **Depășit**.",
      "Apasă **Marchează efectuat →** după revizie, sau **Intervenție nouă** pentru o reparație.",
      "Adaugă **Piese folosite** și **Manoperă**; costul piesei se calculează din linii.",
    ],
    tips: ["Alege **Gestiune service** ca să iei piesele din stocul ei; o piesă care nu e în stoc se adaugă ca **Piesă manuală**."],
  }),
  guide("/transport/combustibil", {
    title: "Combustibil",
    lead: "Alimentările flotei, cardurile de combustibil, consumul normat față de cel efectiv și recuperarea accizei.",
    steps: [
      "Adaugă cardurile la **Carduri de combustibil** cu **Card nou**.",
      "Apasă **Import extras card (CSV)**, alege **Fișier CSV** și **Importă**; alimentările apar la **Alimentări**.",
      "Bifează **Doar suspecte** ca să vezi alimentările ieșite din tipar.",
      "Compară consumul la **Consum normat vs efectiv** și citește **Recuperare acciză pe țări**.",
    ],
    tips: ["**Populează rate implicite** completează ratele de recuperare a accizei pe țări."],
  }),
  guide("/transport/tahograf", {
    title: "Tahograf",
    lead: "Datele descărcate din tahografe: cardurile șoferilor (28 de zile) și unitățile vehiculelor (90 de zile), cu termenele de descărcare.",
    steps: [
      "Vezi în listă **Ultima descărcare** și zilele rămase pentru fiecare card și vehicul.",
      "Apasă **Încarcă DDD manual**, alege fișierul (**Fișier .ddd / .tgd / .v1b**) și **Încarcă**.",
      "Pentru descărcarea de la distanță folosește **Config FMC650**.",
    ],
    warning: "Cardul șoferului trebuie descărcat la cel mult 28 de zile, unitatea vehiculului la 90 de zile.",
  }),
  guide("/transport/soferi", {
    title: "Șoferi",
    lead: "Șoferii firmei, cu permisele, cardul de tahograf, certificatul ADR și contul din aplicația șoferului.",
    steps: [
      "Apasă **Adaugă șofer**, completează **Nume complet**, **Categorii permis** și **Nr. card tahograf**.",
      "Bifează **Certificat ADR (mărfuri periculoase)** dacă e cazul și **Salvează**.",
      "Creează contul la **Cont app șofer** cu o **Parolă inițială**, ca șoferul să-și vadă cursele pe telefon.",
    ],
    tips: ["Detaliul șoferului arată cursele lui și **Ore de conducere azi**."],
  }),
  guide("/transport/personal", {
    title: "Personal transport",
    lead: "Personalul de transport (șoferi și dispeceri) desemnat din angajații din Resurse umane.",
    steps: [
      "Apasă **Șofer din angajat** sau **Dispecer din angajat**.",
      "Alege angajatul și completează datele cerute (pentru șofer: **Categorii permis**).",
      "Apasă **Desemnează**.",
    ],
    tips: ["Angajații se adaugă întâi în [Angajați](/hr/angajati)."],
  }),
  guide("/transport/ore-conducere", {
    title: "Ore de conducere",
    lead: "Timpii de conducere și de odihnă ai șoferilor, azi și pe săptămână, cu avertizare la depășire.",
    steps: [
      "Citește pe fiecare șofer timpul de conducere de azi și din săptămână.",
      "Apasă **Recalculează din telemetrie** ca să preiei datele vehiculelor.",
      "Corectează la nevoie **Minute conducere** și **Salvează**.",
    ],
    warning: "Un șofer marcat **Încălcare** a depășit timpul legal de conducere; nu-i aloca o cursă nouă până nu se odihnește.",
  }),
  guide("/transport/decontari", {
    title: "Decontări șoferi",
    lead: "Diurnele, avansurile și decontul fiecărui șofer, inclusiv detașarea internațională din Pachetul Mobilitate.",
    steps: [
      "Apasă **Decont nou** și alege **Șofer**.",
      "Completează **Zile diurnă**, **Rată/zi** și **Avans primit**; bifează **Internațional (detașare)** pentru curse în străinătate.",
      "Apasă **Salvează decont**, apoi **Contabilizează**.",
      "Pentru detașare, după depunerea declarației IMI apasă **Marchează declarată**.",
    ],
    tips: ["Detașarea în altă țară UE cere declarația de detașare (IMI) înainte de cursă."],
  }),
  guide("/transport/harta", {
    title: "Hartă live",
    lead: "Poziția vehiculelor în timp real, din trackerele GPS sau din aplicația șoferului.",
    steps: [
      "Deschide **Hartă live**; fiecare vehicul cu semnal recent apare pe hartă.",
      "Apasă pe un vehicul ca să vezi starea lui și ultima poziție.",
      "Apasă **Reîmprospătează** ca să aduci pozițiile noi.",
    ],
    faq: [
      ["De ce harta e goală?", "Niciun vehicul nu a trimis semnal recent. Pornește trackerul vehiculului sau aplicația șoferului."],
    ],
  }),
  guide("/transport/securitate", {
    title: "Securitate marfă",
    lead: "Senzorii de deschidere a ușilor și camerele de pe remorci, evenimentele de securitate și dosarul de conformitate TAPA.",
    steps: [
      "Apasă **Activează Securitate marfă** prima dată.",
      "Apasă **Adaugă dispozitiv** și alege vehiculul sau remorca.",
      "Înregistrează incidentele cu **Adaugă eveniment**.",
      "Apasă **Generează dosar TAPA** pentru audit.",
    ],
    tips: ["Dosarul TAPA este o evidență internă pentru audit, nu certificatul oficial TAPA."],
  }),
  guide("/transport/cold-chain", {
    title: "Cold chain",
    lead: "Temperatura mărfii refrigerate pe drum: profiluri de temperatură și abaterile înregistrate.",
    steps: [
      "Apasă **Adaugă profil** și scrie **Min °C** și **Max °C**.",
      "Urmărește la **Profiluri temperatură** valorile văzute pe cursă.",
      "Verifică **Abateri de temperatură** ca să vezi când marfa a ieșit din interval.",
    ],
  }),
  guide("/transport/transportatori", {
    title: "Transportatori",
    lead: "Transportatorii colaboratori, tarifele negociate cu ei, compararea tarifelor și clasamentul lor după performanță.",
    steps: [
      "Apasă **Transportator nou**, completează **Nume**, **Persoană contact** și **Rating (0-5)**, apoi **Salvează**.",
      "La **Tarife** apasă **Adaugă tarif** pentru tarifele negociate.",
      "La **Comparare tarife** apasă **Compară** ca să vezi cel mai ieftin transportator pentru o rută.",
      "Apasă **Recalculează KPI** ca să actualizezi **Performanță transportatori (clasament)**.",
    ],
    tips: ["Cursele date unui transportator se fac din [Curse](/transport/curse), cu **Subcontractează**."],
  }),
  guide("/integrari", {
    title: "Burse de transport",
    lead: "Conexiunile cu bursele de transport: publici ofertele tale de marfă și vezi ofertele externe.",
    steps: [
      "Alege bursa și apasă **Conectează**.",
      "Apasă **Ofertă nouă**, completează traseul, **Marfă**, **Greutate (kg)** și **Preț**, apoi **Creează**.",
      "Urmărește ofertele la **Ofertele mele** și caută marfă la **Oferte externe**.",
    ],
    tips: ["O cursă se poate publica direct din [Curse](/transport/curse)."],
  }),
  guide("/transport/taxe-asigurari", {
    title: "Taxe și asigurări",
    lead: "Registrul documentelor și taxelor flotei (asigurări, ITP, viniete) și cumpărarea de viniete și taxe de drum.",
    steps: [
      "La **Documente & taxe** vezi fiecare document cu **Valabil până la**; filtrează cu **Expiră în 30 zile** sau **Expiră în 90 zile**.",
      "La **Cumpără vignetă / taxă** alege vehiculul sau scrie numărul de înmatriculare.",
      "Alege țara și durata, verifică **Sumar comandă** și apasă **Plătește și emite**.",
    ],
    tips: ["Vinieta emisă apare în lista comenzilor, cu codul emis și PDF-ul."],
  }),
  guide("/transport/cmr", {
    title: "CMR (eCMR)",
    lead: "Scrisorile de transport internațional CMR, generate din cursă și tipărite.",
    steps: [
      "Apasă **Generează din cursă**.",
      "Alege cursa la **Alege cursa pentru CMR** și apasă **Generează**.",
      "Apasă **Vizualizează / Printează** ca să tipărești CMR-ul.",
    ],
    tips: ["Caută un CMR după număr, expeditor sau cursă."],
  }),
  guide("/transport/retururi", {
    title: "Retururi",
    lead: "Returul mărfii de la client, legat de cursa inițială.",
    steps: [
      "Apasă **Retur nou**, completează **Cod retur** și, dacă e cazul, **Cursă (opțional)**.",
      "Apasă **Creează**.",
      "Urmărește returul și actualizează-l cu **Schimbă stare**.",
    ],
  }),
  guide("/transport/conformitate", {
    title: "Conformitate",
    lead: "Documentele obligatorii ale flotei și termenele lor; registrul este în pagina Taxe și asigurări.",
    steps: [
      "Deschide [Taxe și asigurări](/transport/taxe-asigurari), fila **Documente & taxe**.",
      "Filtrează cu **Expiră în 30 zile** ca să vezi ce trebuie reînnoit.",
    ],
  }),
  guide("/transport/aprobari", {
    title: "Aprobări",
    lead: "Coada de aprobare pentru operațiunile sensibile din transport: subcontractare peste prag, anulare cursă, retur, depășire de cost.",
    steps: [
      "Citește cererea: ce operațiune este, cine a cerut-o și motivul.",
      "Apasă **Aprobă** sau **Respinge**; la respingere poți scrie **Motiv (opțional)**.",
    ],
  }),
  guide("/transport/notificari", {
    title: "Notificări transport",
    lead: "Alertele proactive ale transporturilor (documente expirate, întârzieri, lipsă POD, depășiri de cost, tahograf, ore de conducere) și unde se trimit.",
    steps: [
      "Citește alertele; apasă **Marchează tot citit** când le-ai văzut.",
      "Deschide **Setări** și completează **Destinatari email (separați prin virgulă)**, **Telefoane SMS (E.164)** și **Prag alertă documente (zile)**.",
      "Bifează **Trimite pe email** sau **Trimite pe SMS** și **Salvează**.",
    ],
    tips: ["**Scanează acum** verifică imediat documentele, fără să aștepți verificarea automată."],
  }),
  guide("/admin/stats", {
    title: "Statistici platformă",
    lead: "Traficul și folosirea platformei: vizitatori, utilizatori activi, autentificări, firme noi și încărcarea serverului.",
    steps: [
      "Alege **Perioadă** pentru istoricul pe zile.",
      "Citește cardurile: **Utilizatori activi**, **Sesiuni active**, **Firme noi**, **Autentificări**.",
      "Vezi **Top pagini azi** și **Top firme active azi**.",
      "Apasă **Reîmprospătează** pentru cifrele de acum.",
    ],
  }),
  guide("/admin/tenants", {
    title: "Tenants (firmele din platformă)",
    lead: "Firmele client ale platformei: datele lor, utilizatorii, activarea și firma platformei.",
    steps: [
      "Apasă **Tenant nou**, scrie CUI-ul și apasă **Caută** ca datele să se preia de la ANAF, apoi **Salvează**.",
      "Apasă pe numărul de la **Useri** ca să gestionezi utilizatorii firmei: **Adaugă user**, **Schimbă rolul**, **Schimbă parola**.",
      "Folosește **Dezactivează** ca utilizatorii firmei să nu mai poată intra; **Activează** o repornește.",
    ],
    actions: [
      ["Search", "Caută tenant", "După nume, CUI sau denumire legală; bifează „Doar active”."],
      ["Building2", "Marchează platformă", "Marchează firma care operează platforma."],
    ],
    warning: "**Șterge definitiv** șterge firma cu toate datele ei și nu se poate anula; se cere numele firmei pentru confirmare.",
  }),
  guide("/admin/administratori", {
    title: "Administratori platformă",
    lead: "Cine administrează platforma: administratorii și superuserii.",
    steps: [
      "Scrie **Email administrator** și apasă **Adaugă**.",
      "Apasă **Revocă** ca să retragi accesul unui administrator.",
      "Apasă **Retrage** ca să retragi statutul de **Superuser**.",
    ],
    tips: ["Nu îți poți revoca propriul acces și nici propriul statut de superuser."],
  }),
  guide("/admin/facturare", {
    title: "Facturare centralizată",
    lead: "Consumul facturat al firmelor (AI, SMS), ce avem de încasat de la ele și ce datorăm furnizorilor.",
    steps: [
      "Citește **Total de încasat**, **De încasat AI** și **De încasat SMS**.",
      "Bifează **Doar firme cu sold / suspendate** ca să vezi firmele cu datorii.",
      "Apasă **Cere plata** pentru o firmă cu sold.",
      "La nevoie apasă **Suspendă**; după plată apasă **Reactivează**.",
    ],
  }),
  guide("/admin/api", {
    title: "API & Integrări",
    lead: "Cheile API ale platformei, setate o singură dată de super-admin și folosite de toți tenanții.",
    steps: [
      "Alege fila serviciului: **reCAPTCHA**, **Stripe**, **SMS**, **AI (Claude/OpenAI)**, **SMTP**, **Satelit (Copernicus)** sau **Open Banking**.",
      "Completează cheile și apasă **Salvează**.",
      "Apasă **Testează conexiunea** sau **Trimite test** ca să verifici setarea.",
    ],
    tips: ["O cheie deja setată se păstrează când lași câmpul gol."],
  }),
  guide("/admin/alerts", {
    title: "Alerte platformă",
    lead: "Alertele tehnice ale platformei, active și rezolvate, și trimiterea lor pe e-mail; **Prag credit SMS** spune când creditul SMS scăzut devine alertă.",
    steps: [
      "Citește **Alerte active**; apasă **Rezolvă** după ce ai remediat problema.",
      "Apasă **Vezi rezolvate** pentru istoric.",
      "La **Notificări pe email** bifează **Trimite alerte pe email**, completează destinatarii, **Severitate minimă** și **Cooldown (min)**, apoi **Salvează configurarea**.",
    ],
    tips: ["**Trimite test** verifică dacă e-mailurile de alertă ajung."],
  }),
  guide("/admin/push", {
    title: "Notificări push",
    lead: "Notificări push trimise tuturor dispozitivelor înregistrate.",
    steps: [
      "Verifică **Total active**: câte dispozitive primesc notificări.",
      "Scrie **Titlu** și **Mesaj**.",
      "Apasă **Trimite la toate dispozitivele**.",
    ],
    warning: "Mesajul ajunge imediat la toți utilizatorii; verifică textul înainte.",
  }),
  guide("/agricultura/parcele", {
    title: "Parcele",
    lead: "Parcelele fermei, în listă sau pe hartă, cu conturul, suprafața, solul și blocul APIA.",
    steps: [
      "Apasă **Adaugă parcelă** și completează **Nume**, **Cod parcelă**, **Fermă** și **Tip sol**.",
      "Desenează conturul pe hartă: suprafața se calculează automat. Sau apasă **Import GeoJSON/KML** pentru un contur din fișier.",
      "Completează **Bloc APIA (LPIS)**, **Județ** și **Localitate**, apoi **Salvează**.",
      "Comută între **Listă** și **Hartă** ca să vezi parcelele desenate.",
    ],
    actions: [
      ["Upload", "Import parcele (GeoJSON/KML)", "Adaugă dintr-odată toate poligoanele unui fișier .geojson, .json sau .kml."],
      ["Map", "Straturi oficiale", "În vizualizarea Hartă: straturile APIA/ANCPI sunt deja pe hartă; aici adaugi straturile tale WMS/ArcGIS."],
    ],
    tips: ["Meteo și monitorizarea din satelit cer parcele cu contur desenat."],
    faq: [
      ["De ce importul spune „Niciun poligon valid în fișier (GeoJSON/KML).”?", "Fișierul nu conține niciun poligon; exportă din nou parcelele ca poligoane GeoJSON sau KML."],
    ],
  }),
  guide("/agricultura/culturi", {
    title: "Culturi, campanii și rotație",
    lead: "Campaniile pe parcele (ce cultură crește pe ce parcelă, în ce an), rotația culturilor an de an și catalogul de culturi.",
    steps: [
      "La **Catalog culturi** apasă **+ Cultură nouă** și completează **Nume**, **Soi/hibrid**, **Categorie**.",
      "La **Campanii** apasă **+ Campanie nouă**, alege **Parcelă**, **Cultură** și **An agricol**, apoi **Salvează**.",
      "Pe măsură ce cultura crește, apasă **Editează** pe rândul campaniei, alege stadiul de vegetație la **Stadiu BBCH** și apasă **Salvează**.",
      "Apasă **Detaliu campanie** (sau numele culturii) ca să vezi **Cost total**, **Cost / ha** și **Jurnal lucrări**.",
    ],
    tips: ["Fila **Rotație** arată asolamentul: ce cultură a fost pe fiecare parcelă, an de an."],
  }),
  guide("/agricultura/lucrari", {
    title: "Lucrări agricole",
    lead: "Lucrările pe parcele (arat, semănat, erbicidat, recoltat…), cu utilajul, manopera, combustibilul și inputurile consumate.",
    steps: [
      "Apasă **Adaugă lucrare**, alege **Parcelă** și, dacă e cazul, **Campanie (opțional)**.",
      "Alege **Tip lucrare**, **Status**, datele, **Utilaj** și **Operator**; completează costurile, apoi **Salvează**.",
      "Apasă **Inputuri consumate** pe rândul lucrării; la **Adaugă consum** alege inputul, scrie cantitatea și apasă **Adaugă**.",
    ],
    tips: ["Inputul consumat iese din stoc la costul mediu curent și intră în costul lucrării."],
  }),
  guide("/agricultura/inputuri", {
    title: "Inputuri",
    lead: "Stocul de semințe, îngrășăminte, pesticide și combustibil, cu recepții, corecții de stoc și jurnalul mișcărilor.",
    steps: [
      "Apasă **Adaugă input**, completează **Nume**, **Categorie**, **Unitate**, **Stoc inițial** și **Stoc minim (alertă)**.",
      "Completează **Specificații & calitate**: soiul și germinația la semințe, compoziția NPK la îngrășăminte, substanța activă și PHI la pesticide. **Salvează**.",
      "La fiecare intrare apasă **Recepție (intrare)** pe rândul inputului, completează **Cantitate** și **Preț unitar (RON)**, apoi **Înregistrează**: costul mediu ponderat se recalculează.",
      "Apasă **Jurnal mișcări** ca să vezi fiecare mișcare și **Sold după** ea; corecțiile de stoc le faci cu **Corecție + stoc** și **Corecție − stoc**.",
    ],
    tips: ["Un input sub stocul minim apare în roșu cu **▼ sub minim**."],
    faq: [
      ["Cât semănăm la hectar?", "La semințe, **Calculator normă de semănat** dă norma în kg/ha din plantele țintă pe m², MMB și germinație."],
    ],
  }),
  guide("/agricultura/utilaje", {
    title: "Utilaje",
    lead: "Utilajele fermei (tractoare, combine, semănători…), cu orele de motor și starea lor; le alegi pe lucrările agricole.",
    steps: [
      "Apasă **Adaugă utilaj**, completează **Nume**, **Categorie**, **Înmatriculare / inventar**, **Marcă**, **Model** și **Ore motor**.",
      "Alege **Stare**: operațional, în mentenanță sau inactiv. **Salvează**.",
      "Caută un utilaj după nume, marcă sau înmatriculare.",
    ],
  }),
  guide("/agricultura/senzori", {
    title: "Senzori IoT & tracking",
    lead: "Senzorii de sol și meteo montați pe parcele și trackerele GPS de pe utilaje, cu ultima citire, bateria și starea online.",
    steps: [
      "Apasă **Adaugă senzor**, completează **Nume** și **Tip senzor**.",
      "Alege **Parcelă** pentru senzori sau **Utilaj** pentru trackere, completează **ID dispozitiv (extern)** pentru citirile automate, apoi **Salvează**.",
      "Pentru o citire manuală apasă **Înregistrează citire** pe rândul senzorului, completează **Valoare** (la trackere **Latitudine** și **Longitudine**) și apasă **Salvează citirea**.",
    ],
    tips: ["Un senzor fără citire în ultimele 24 de ore apare **Offline**."],
  }),
  guide("/agricultura/costuri", {
    title: "Costuri & rapoarte",
    lead: "Rapoartele fermei: costul campaniilor, consumul de inputuri pe parcelă, registrul tratamentelor și balanța NPK.",
    steps: [
      "Alege anul sau **Toți anii**.",
      "La **Cost campanii** vezi costul total și costul pe hectar al fiecărei campanii.",
      "La **Inputuri/parcelă** vezi ce s-a consumat pe fiecare parcelă.",
      "La **Registru tratamente** verifică data de recoltare sigură după fiecare tratament; la **Balanță NPK** vezi îngrășămintele aplicate pe hectar.",
    ],
    warning: "O dată **Recoltare sigură din** în roșu înseamnă că timpul de pauză (PHI) nu s-a încheiat încă: nu recolta parcela până atunci.",
  }),
  guide("/agricultura/trasabilitate", {
    title: "Trasabilitate",
    lead: "Loturile recoltate, fiecare legat de o campanie, cu cod QR care deschide pașaportul public al produsului.",
    steps: [
      "La recoltare apasă **Adaugă lot** și alege **Campanie (cultură × parcelă)**.",
      "Completează **Cod lot**, **Data recoltă**, **Cantitate**, **Unitate** și **Depozit/locație**, apoi **Salvează**.",
      "Apasă **Cod QR / pașaport** pe rândul lotului, apoi **Descarcă QR** pentru etichetă sau **Deschide pașaport**.",
    ],
    tips: ["Pașaportul arată originea lotului, jurnalul de cultură și dacă toate tratamentele au respectat timpul de pauză (PHI)."],
  }),
  guide("/agricultura/meteo", {
    title: "Meteo & alerte",
    lead: "Prognoza pe parcelă și recomandările agronomice, cu alertele active pe fermă.",
    steps: [
      "Alege **Parcelă**; parcelele fără coordonate nu pot fi alese.",
      "Citește alertele prognozei și zilele: temperatura, precipitațiile, vântul și evapotranspirația.",
      "Urmărește **Alerte active pe fermă** pentru toate parcelele.",
    ],
    tips: ["Recomandările sunt orientative; datele se actualizează la circa 30 de minute."],
  }),
  guide("/agricultura/satelit", {
    title: "Monitorizare satelitară",
    lead: "Istoricul vegetației pe parcelă, din indicii NDVI și NDRE ai imaginilor Sentinel-2.",
    steps: [
      "Alege **Parcelă**; parcelele fără contur desenat nu pot fi alese.",
      "Alege indicele: **NDVI** pentru vigoarea generală, **NDRE** pentru clorofilă și azot.",
      "Alege perioada (ultimele 3, 6, 12 sau 24 de luni) și citește graficul: sub linia roșie (0,3) vigoarea vegetației e scăzută.",
    ],
    faq: [
      ["De ce văd „Monitorizare satelitară indisponibilă”?", "Datele satelitare sunt activate de administratorul platformei; cere-i activarea."],
      ["Nu apare nicio observație.", "Nu există imagini fără nori în perioada aleasă; încearcă un interval mai lung."],
    ],
  }),
];
