/**
 * Faults the walk finds that are not mended yet, by page: each is a fault to mend in its screen or
 * in the shared piece it goes through, listed so that the walk guards everything else meanwhile.
 * A new fault, or one of these on another page, fails the walk.
 */
export const OPEN_FAULTS: Record<string, readonly string[]> = {
  "/admin/vignete": [
    "\"Activează alarma\": its close button does not close it",
  ],
  "/analize": [
    "500 from the press on: \"Istoric\": no failure shown for /insights/ai-advice/history",
    "500 from the press on: \"Istoric\": offers \"Generează cu AI\"",
    "404 from the press on: \"Istoric\": no not-found text for /insights/ai-advice/history",
    "404 from the press on: \"Istoric\": offers \"Generează cu AI\"",
    "null from the press on: \"Anul curent\": shows \"Se încarcă\" for good",
    "/insights/cashflow alone at 500: no failure shown on the page or in what it opens",
  ],
  "/analize/profitabilitate": [
    "{} from the press on: \"Anul trecut\": shows \"Se încarcă\" for good",
  ],
  "/avize": [
    "page read 500: \"Adaugă aviz\": no failure shown for /companies/current/settings, /produse, /facturi/items-history",
    "500 from the press on: \"Adaugă aviz\": no failure shown for /companies/current/settings, /produse, /facturi/items-history",
    "404 from the press on: \"Adaugă aviz\": no not-found text for /companies/current/settings, /produse, /facturi/items-history",
    "/companies/current/settings alone at 500: \"Adaugă aviz\": no failure shown for /companies/current/settings",
    "/produse alone at 500: \"Adaugă aviz\": no failure shown for /produse",
    "/facturi/items-history alone at 500: \"Adaugă aviz\": no failure shown for /facturi/items-history",
    "/clienti alone at 500: no failure shown on the page or in what it opens",
    "/serii alone at 500: no failure shown on the page or in what it opens",
  ],
  "/contracte/101": [
    "404 from the press on: \"Task nou\": offers \"Salvează versiune curentă\"",
  ],
  "/contracte/101/edit": [
    "404 from the press on: \"Comentarii\": offers \"Adaugă\"",
    "404 from the press on: \"Versiuni\": offers \"Salvează versiune curentă\"",
  ],
  "/e-factura": [
    "500 from the press on: \"Validată ANAF\": no failure shown for /integrations/anaf/invoices/2/status",
    "500 from the press on: \"Netrimisă\": no failure shown for /integrations/anaf/invoices/1/status",
    "404 from the press on: \"Validată ANAF\": no not-found text for /integrations/anaf/invoices/2/status",
    "/integrations/anaf/status alone at 500: no failure shown on the page or in what it opens",
  ],
  "/echipament": [
    "{} from the press on: \"Mentenanță\": shows \"Se încarcă…\" for good",
    "/proiecte/1/sarcini alone at 500: \"Asignează\": no failure shown for /proiecte/1/sarcini",
  ],
  "/facturi": [
    "page read 500: \"Adaugă factură\": no failure shown for /companies/current/settings, /produse, /facturi/items-history, /hr/angajati",
    "500 from the press on: \"Adaugă factură\": no failure shown for /produse, /facturi/items-history, /hr/angajati",
    "404 from the press on: \"Adaugă factură\": no not-found text for /produse, /facturi/items-history, /hr/angajati",
    "/produse alone at 500: \"Adaugă factură\": no failure shown for /produse",
    "/facturi/items-history alone at 500: \"Adaugă factură\": no failure shown for /facturi/items-history",
    "/hr/angajati alone at 500: \"Adaugă factură\": no failure shown for /hr/angajati",
    "/clienti alone at 500: no failure shown on the page or in what it opens",
    "/serii alone at 500: no failure shown on the page or in what it opens",
    "/companies/current/settings alone at 500: no failure shown on the page or in what it opens",
  ],
  "/hr/angajati": [
    "404 from the press on: \"Contracte Popescu Ana Maria\": offers \"Adaugă contract\"",
    "/hr/alerte alone at 500: no failure shown on the page or in what it opens",
  ],
  "/hr/concedii": [
    "{} from the press on: \"Aprobate\": shows \"Se încarcă...\" for good",
  ],
  "/hr/revisal": [
    "500 from the press on: \"Preview\": no failure shown for /hr/reges/contract/1/preview",
    "404 from the press on: \"Preview\": no not-found text for /hr/reges/contract/1/preview",
    "/hr/reges/config alone at 500: no failure shown on the page or in what it opens",
  ],
  "/oferte": [
    "page read 500: \"Adaugă ofertă\": shows \"Se încarcă…\" for good",
  ],
  "/oferte/1/edit": [
    "500 from the press on: \"Preview\": no retry offered",
    "500 from the press on: \"Task nou\": offers \"Salvează ca șablon\"",
    "500 from the press on: \"Task nou\": offers \"Salvează\"",
    "{} from the press on: \"Task nou\": offers \"Salvează ca șablon\"",
    "{} from the press on: \"Task nou\": offers \"Salvează\"",
    "null from the press on: \"Task nou\": offers \"Salvează ca șablon\"",
    "null from the press on: \"Task nou\": offers \"Salvează\"",
    "404 from the press on: \"Aplică șablon\": offers \"Salvează ca șablon\"",
    "404 from the press on: \"Aplică șablon\": offers \"Salvează\"",
    "404 from the press on: \"Task nou\": offers \"Salvează ca șablon\"",
    "404 from the press on: \"Task nou\": offers \"Salvează\"",
  ],
  "/oportunitati": [
    "/oportunitati/pipeline-summary alone at 500: no failure shown on the page or in what it opens",
    "/oportunitati/metrics alone at 500: no failure shown on the page or in what it opens",
    "/oportunitati/health alone at 500: no failure shown on the page or in what it opens",
  ],
  "/oportunitati/1": [
    "404 from the press on: \"Asignează\": offers \"Generează ofertă\"",
    "404 from the press on: \"Asignează\": offers \"Generează\"",
  ],
  "/plati": [
    "500 from the press on: \"CHT-0001\": no failure shown for /chitante/1/download",
    "404 from the press on: \"CHT-0001\": no not-found text for /chitante/1/download",
  ],
  "/plati/banca": [
    "null from the press on: \"Import extras\": shows \"Se încarcă…\" for good",
  ],
  "/portal/facturi": [
    "404 from the press on: \"Emise\": shows \"Se încarcă…\" for good",
    "404 from the press on: \"Trimise\": shows \"Se încarcă…\" for good",
    "404 from the press on: \"Plătite parțial\": shows \"Se încarcă…\" for good",
    "404 from the press on: \"Plătite\": shows \"Se încarcă…\" for good",
    "404 from the press on: \"Scadente\": shows \"Se încarcă…\" for good",
    "404 from the press on: \"Vezi\": no not-found text for /portal-client/facturi/1",
    "404 from the press on: \"Vezi\": shows \"Se încarcă factura...\" for good",
  ],
  "/proforme": [
    "page read 500: \"Adaugă proformă\": no failure shown for /companies/current/settings, /produse, /facturi/items-history",
    "500 from the press on: \"Adaugă proformă\": no failure shown for /companies/current/settings, /produse, /facturi/items-history",
    "404 from the press on: \"Adaugă proformă\": no not-found text for /companies/current/settings, /produse, /facturi/items-history",
    "/companies/current/settings alone at 500: \"Adaugă proformă\": no failure shown for /companies/current/settings",
    "/produse alone at 500: \"Adaugă proformă\": no failure shown for /produse",
    "/facturi/items-history alone at 500: \"Adaugă proformă\": no failure shown for /facturi/items-history",
    "/clienti alone at 500: no failure shown on the page or in what it opens",
    "/serii alone at 500: no failure shown on the page or in what it opens",
  ],
  "/proiecte/1": [
    "404 from the press on: \"Adaugă\" (#2): offers \"Salvează\"",
  ],
  "/setari/cont": [
    "/companies/current alone at 500: no failure shown on the page or in what it opens",
  ],
  "/setari/facturare": [
    "null from the press on: \"Configurează\" (#2): shows \"Se încarcă…\" for good",
    "/facturi/templates/demo alone at 500: \"Configurează\" (#2): no failure shown for /facturi/templates/demo",
    "/facturi/templates/demo alone at 500: \"Configurează\" (#2): offers \"Salvează\"",
  ],
  "/transport/combustibil": [
    "page read 500: \"Recuperare acciză\": no failure shown for /transport/combustibil/rapoarte/acciza",
    "500 from the press on: \"Recuperare acciză\": no failure shown for /transport/combustibil/rapoarte/acciza",
    "404 from the press on: \"Recuperare acciză\": no not-found text for /transport/combustibil/rapoarte/acciza",
  ],
  "/transport/conformitate": [
    "/vignette/tenant/countries alone at 500: \"Cumpără vignetă / taxă\": no failure shown for /vignette/tenant/countries",
    "/transport/taxe/catalog alone at 500: \"Cumpără vignetă / taxă\": no failure shown for /transport/taxe/catalog",
    "/transport/taxe/comenzi alone at 500: \"Cumpără vignetă / taxă\": no failure shown for /transport/taxe/comenzi",
  ],
  "/transport/curse": [
    "500 from the press on: \"Pe bursă\": no failure shown for /transport/burse/oferte",
    "404 from the press on: \"Pe bursă\": no not-found text for /transport/burse/oferte",
  ],
  "/transport/expeditii/pick-pack": [
    "/transport/curse alone at 500: no failure shown on the page or in what it opens",
  ],
  "/transport/taxe-asigurari": [
    "/vignette/tenant/countries alone at 500: \"Cumpără vignetă / taxă\": no failure shown for /vignette/tenant/countries",
    "/transport/taxe/catalog alone at 500: \"Cumpără vignetă / taxă\": no failure shown for /transport/taxe/catalog",
    "/transport/taxe/comenzi alone at 500: \"Cumpără vignetă / taxă\": no failure shown for /transport/taxe/comenzi",
  ],
  "/transport/transportatori": [
    "500 from the press on: \"Compară\": no failure shown for /transport/transportatori/comparare",
    "500 from the press on: \"Tarife\": no failure shown for /transport/transportatori/1/tarife",
    "500 from the press on: \"Stats\": no failure shown for /transport/transportatori/1/stats",
    "500 from the press on: \"Stats\": shows \"Se încarcă…\" for good",
    "{} from the press on: \"Stats\": shows \"Se încarcă…\" for good",
    "null from the press on: \"Stats\": shows \"Se încarcă…\" for good",
    "404 from the press on: \"Compară\": no not-found text for /transport/transportatori/comparare",
    "404 from the press on: \"Tarife\": no not-found text for /transport/transportatori/1/tarife",
    "404 from the press on: \"Stats\": no not-found text for /transport/transportatori/1/stats",
    "404 from the press on: \"Stats\": shows \"Se încarcă…\" for good",
  ],
  "/dashboard": [
    "/dashboard/timeline alone at 500: no failure shown on the page or in what it opens",
    "/oportunitati/pipeline-summary alone at 500: no failure shown on the page or in what it opens",
    "/agenda/my-cards alone at 500: no failure shown on the page or in what it opens",
    "/proiecte/stats alone at 500: no failure shown on the page or in what it opens",
    "/tichete/stats alone at 500: no failure shown on the page or in what it opens",
    "/transport/rapoarte/dashboard alone at 500: no failure shown on the page or in what it opens",
  ],
};
