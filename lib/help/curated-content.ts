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
];
