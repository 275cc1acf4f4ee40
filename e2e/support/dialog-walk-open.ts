/**
 * Faults the walk finds that are not mended yet, by page: each is a fault to mend in its screen or
 * in the shared piece it goes through, listed so that the walk guards everything else meanwhile.
 * A new fault, or one of these on another page, fails the walk.
 */
export const OPEN_FAULTS: Record<string, readonly string[]> = {
  "/admin/alerts": [
    "page read 500: \"Vezi rezolvate\": shows \"Se încarcă…\" for good",
  ],
  "/admin/api": [
    "/admin/platform-ai/catalog alone at 500: \"AI (Claude/OpenAI)\": no failure shown for /admin/platform-ai/catalog",
    "/admin/platform-ai/catalog alone at 500: \"AI (Claude/OpenAI)\": offers \"Salvează\"",
  ],
  "/admin/vignete": [
    "\"Activează alarma\": its close button does not close it",
  ],
  "/agricultura/costuri": [
    "/agricultura/rapoarte/dashboard alone at 500: no failure shown on the page or in what it opens",
  ],
  "/agricultura/dashboard": [
    "/agricultura/rapoarte/costuri-campanii alone at 500: no failure shown on the page or in what it opens",
  ],
  "/agricultura/parcele": [
    "/agricultura/harta/overlay alone at 500: \"Hartă\": no failure shown for /agricultura/harta/overlay",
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
  "/contabilitate/doc-via": [
    "/contabilitate/doc-via/documents alone at 500: no failure shown on the page or in what it opens",
  ],
  "/e-factura": [
    "500 from the press on: \"Validată ANAF\": no failure shown for /integrations/anaf/invoices/2/status",
    "500 from the press on: \"Netrimisă\": no failure shown for /integrations/anaf/invoices/1/status",
    "404 from the press on: \"Validată ANAF\": no not-found text for /integrations/anaf/invoices/2/status",
    "/integrations/anaf/status alone at 500: no failure shown on the page or in what it opens",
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
  "/facturi/recurente": [
    "/facturi-recurente alone at 500: no failure shown on the page or in what it opens",
  ],
  "/gestiune": [
    "{} from the press on: \"MAG-1 Magazin Centru\": shows \"Se încarcă…\" for good",
    "null from the press on: \"PRINC Depozit principal\": shows \"Se încarcă…\" for good",
    "404 from the press on: \"MAG-1 Magazin Centru\": shows \"Se încarcă…\" for good",
    "404 from the press on: \"SRV-1 Service flotă\": shows \"Se încarcă…\" for good",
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
  "/liste-preturi": [
    "null from the press on: \"Parteneri 2 produse\": shows \"Se încarcă…\" for good",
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
  "/productie": [
    "/stoc/unitati alone at 500: no failure shown on the page or in what it opens",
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
  "/setari/cont": [
    "/companies/current alone at 500: no failure shown on the page or in what it opens",
  ],
  "/setari/facturare": [
    "null from the press on: \"Configurează\" (#2): shows \"Se încarcă…\" for good",
    "/facturi/templates/demo alone at 500: \"Configurează\" (#2): no failure shown for /facturi/templates/demo",
    "/facturi/templates/demo alone at 500: \"Configurează\" (#2): offers \"Salvează\"",
  ],
  "/stoc-rapoarte": [
    "/produse alone at 500: no failure shown on the page or in what it opens",
    "/gestiuni alone at 500: no failure shown on the page or in what it opens",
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
};
