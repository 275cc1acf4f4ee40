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
    lead: "Notes ține tablourile de lucru ale echipei: liste de carduri cu sarcini, notițe și termene.",
    steps: [
      "Apasă **Tablou nou** și dă-i un nume.",
      "Deschide tabloul și adaugă liste (de exemplu „De făcut”, „În lucru”, „Gata”).",
      "Adaugă carduri în liste și mută-le pe măsură ce avansează lucrul.",
    ],
    tips: ["Un tablou poate fi folosit de toată echipa firmei."],
  }),
  guide("/clienti", {
    title: "Clienți",
    lead: "Aici ții **clienții** firmei: datele de facturare, persoanele de contact, soldul și istoricul documentelor.",
    steps: [
      "Apasă **Client nou**.",
      "Scrie CUI-ul și apasă căutarea: denumirea, adresa și numărul de registru se completează din registrul firmelor.",
      "Verifică datele, adaugă e-mailul și telefonul de contact.",
      "Apasă **Salvează**; clientul apare în listă și poate fi ales pe facturi.",
    ],
    actions: [
      ["Search", "Caută", "Găsește un client după nume, CUI sau oraș."],
      ["Globe2", "Acces portal", "Trimite clientului acces la portalul unde își vede facturile."],
      ["FileText", "Fișa clientului", "Documentele, încasările și soldul clientului."],
    ],
    tips: ["Pentru o persoană fizică lasă CUI-ul gol și completează numele și adresa."],
    faq: [
      ["Cum adaug un client?", "Apasă **Client nou**, completează CUI-ul ca să se preia datele automat, apoi **Salvează**."],
      ["Pot șterge un client cu facturi?", "Nu, un client cu documente emise poate fi doar dezactivat, ca istoricul să rămână corect."],
    ],
  }),
  guide("/oportunitati", {
    lead: "Oportunitățile sunt vânzările în lucru: fiecare trece prin etape până devine ofertă, comandă sau factură.",
    steps: [
      "Apasă **Oportunitate nouă**, alege clientul și valoarea estimată.",
      "Mută oportunitatea între etape pe măsură ce discuția avansează.",
      "Când clientul cere preț, transform-o în ofertă.",
    ],
    tips: ["Valoarea pe etape arată cât ai de încasat în perioada următoare."],
  }),
  guide("/oferte", {
    title: "Oferte",
    lead: "Ofertele se scriu din blocuri de conținut, se trimit clientului printr-un link și pot fi acceptate sau semnate online.",
    steps: [
      "Apasă **Ofertă nouă** și alege clientul.",
      "Adaugă produsele, prețurile și textul ofertei; se salvează automat.",
      "Apasă **Trimite**: clientul primește un link unde citește oferta.",
      "Când clientul acceptă, transformă oferta în factură.",
    ],
    tips: ["Un șablon de ofertă te scutește de rescrierea acelorași texte."],
  }),
  guide("/proforme", {
    lead: "Proformele sunt facturi de avans: clientul plătește pe baza lor, iar tu le transformi apoi în factură fiscală.",
    steps: [
      "Apasă **Proformă nouă**, alege clientul și adaugă liniile.",
      "Trimite proforma pe e-mail sau prin link.",
      "După plată, apasă **Transformă în factură**.",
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
      ["Send", "Trimite pe email", "Factura pleacă la adresa clientului, cu PDF-ul atașat."],
      ["Undo2", "Stornează", "Emite factura de stornare pentru o factură greșită."],
      ["Copy", "Duplică", "Pornește o factură nouă cu aceleași linii."],
      ["Wallet", "Încasează", "Înregistrează plata primită pe factură."],
    ],
    tips: [
      "Pentru facturi care se repetă lunar folosește facturile recurente: se emit singure după program.",
      "Trimiterea automată în e-Factura se activează din [Setări facturare](/setari/facturare).",
    ],
    warning: "O factură emisă nu se mai modifică: o greșeală se corectează prin stornare și o factură nouă.",
    faq: [
      ["Cum emit o factură?", "Din **Facturi** apasă **Factură nouă**, alege clientul, adaugă liniile și apasă **Emite**."],
      ["Cum trimit o factură pe email?", "Deschide factura și apasă **Trimite pe email**; adresa clientului se completează singură."],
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
    steps: ["Apasă **Listă nouă** și dă-i un nume.", "Adaugă produsele cu prețul special.", "Atribuie lista clienților care beneficiază de ea."],
  }),
  guide("/contracte", {
    title: "Contracte",
    lead: "Contractele se redactează din șabloane, se trimit clientului și se semnează electronic, cu istoricul fiecărei versiuni.",
    steps: [
      "Apasă **Contract nou** și alege clientul și șablonul.",
      "Completează sau modifică textul în editor.",
      "Trimite contractul spre semnare: clientul primește un link.",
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
    steps: ["Apasă **Aviz nou**, alege clientul și produsele.", "Emite avizul și tipărește-l pentru transport.", "Când facturezi, transformă avizul în factură."],
  }),
  guide("/plati", {
    title: "Încasări și plăți",
    lead: "Aici înregistrezi **încasările** de la clienți și **plățile** către furnizori, pe casă sau pe bancă.",
    steps: [
      "Apasă **Încasare nouă** (sau **Plată nouă**).",
      "Alege partenerul și factura pe care o stingi.",
      "Alege contul de trezorerie (casa sau banca) și suma.",
      "Salvează; factura trece pe încasată sau parțial încasată.",
    ],
    warning: "Încasările în numerar de la o firmă au un plafon zilnic legal; aplicația te avertizează când îl depășești.",
  }),
  guide("/chitante", {
    lead: "Chitanțele dovedesc încasările în numerar; se emit din încasarea pe casă.",
    steps: ["Înregistrează încasarea pe casă.", "Apasă **Emite chitanță**.", "Tipărește sau trimite chitanța clientului."],
  }),
  guide("/e-factura", {
    title: "e-Factura",
    lead: "**e-Factura** trimite facturile în sistemul ANAF și îți arată starea fiecăreia: în așteptare, validată sau respinsă.",
    steps: [
      "Conectează firma la SPV din [SPV & Bancă](/setari/integrari), o singură dată.",
      "Emite factura ca de obicei în **Facturi**.",
      "Apasă **Trimite în e-Factura** sau lasă trimiterea automată să o facă.",
      "Urmărește starea în această listă; o factură respinsă arată motivul primit de la ANAF.",
    ],
    actions: [
      ["RefreshCw", "Verifică starea", "Întreabă din nou ANAF de starea facturilor trimise."],
      ["Download", "Descarcă recipisa", "Mesajul de validare de la ANAF."],
    ],
    tips: ["Facturile către firme se trimit în 5 zile lucrătoare de la emitere."],
    faq: [["De ce e respinsă factura?", "Deschide rândul ei: motivul ANAF apare acolo. Corectează prin stornare și o factură nouă."]],
  }),
  guide("/furnizori", {
    lead: "Furnizorii firmei, cu datele lor de facturare și soldul datorat.",
    steps: ["Apasă **Furnizor nou**.", "Scrie CUI-ul ca să se preia datele din registru.", "Salvează."],
  }),
  guide("/facturi-furnizori", {
    lead: "Facturile primite de la furnizori prin SPV se descarcă aici automat, gata de înregistrat.",
    steps: ["Conectează SPV-ul din setări.", "Apasă **Descarcă din SPV**.", "Deschide factura și înregistreaz-o pe cheltuieli sau pe stoc (NIR)."],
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
    steps: ["Apasă **Cheltuială nouă**.", "Încarcă poza bonului sau a facturii.", "Alege categoria și salvează."],
  }),
  guide("/produse-servicii", {
    lead: "Catalogul de produse și servicii pe care le vinzi sau le cumperi, cu prețuri, TVA și unitate de măsură.",
    steps: ["Apasă **Produs nou**.", "Completează denumirea, unitatea de măsură, prețul și cota de TVA.", "Salvează; produsul poate fi ales pe documente."],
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
    steps: ["Adaugă o serie pentru fiecare tip de document.", "Alege seria implicită.", "Pornește trimiterea automată în e-Factura dacă o dorești."],
  }),
  guide("/utilizatori", {
    title: "Echipă & acces",
    lead: "Colegii care lucrează în firmă și ce pot face: invitații, roluri și dezactivări.",
    steps: ["Apasă **Invită**.", "Scrie e-mailul colegului și alege rolul.", "Colegul primește un link și își face parola."],
  }),
];
