import {
  Boxes,
  Calculator,
  CalendarDays,
  CircleHelp,
  FolderKanban,
  LayoutDashboard,
  MonitorDown,
  Receipt,
  ShieldCheck,
  ShoppingBag,
  Sliders,
  Tractor,
  TrendingUp,
  Truck,
  Users,
} from "lucide-react";
import type { LucideIcon } from "lucide-react";
import { lazyIcons } from "./lazy-icon";
import type * as ItemIcons from "./item-icons";
import type { MenuItem, MenuZone } from "./types";

// The icons of the entries inside a section come right after the first paint; the sections' own stay.
const I = lazyIcons<typeof ItemIcons>(() => import("./item-icons"));

function item(
  label: string,
  href: string,
  icon: LucideIcon,
  keywords: string[],
  extra: Pick<MenuItem, "permission" | "comingSoon"> = {},
): MenuItem {
  return { label, href, icon, keywords, ...extra };
}

function soon(label: string, icon: LucideIcon, keywords: string[]): MenuItem {
  return item(label, "#", icon, keywords, { comingSoon: true });
}

/** The main navigation, shared by the side menu, the bottom sheet, the palette and the help centre. */
export const menuZones: MenuZone[] = [
  {
    slug: "dashboard",
    label: "Tablou de bord",
    icon: LayoutDashboard,
    href: "/dashboard",
  },
  {
    slug: "agenda",
    label: "Notes",
    icon: CalendarDays,
    href: "/agenda",
  },
  {
    slug: "sales",
    label: "Vânzări",
    icon: Receipt,
    essential: true,
    items: [
      item("Clienți", "/clienti", Users, ["client", "clienti", "customer", "crm"]),
      item("Oportunități", "/oportunitati", I.Handshake, ["oportunitate", "pipeline", "lead", "deal"]),
      item("Oferte", "/oferte", I.FileText, ["oferta", "offer", "quote", "deviz"]),
      item("Proforme", "/proforme", I.ClipboardList, ["proforma", "proforme"]),
      item("Facturi", "/facturi", Receipt, ["factura", "facturi", "invoice"]),
      item("Comenzi", "/comenzi-clienti", I.ShoppingCart, ["comanda", "comenzi", "order"]),
      item("Liste de prețuri", "/liste-preturi", I.Coins, ["pret", "preturi", "price list", "tarif"]),
      item("Agenți de vânzări", "/agenti-vanzari", I.UserSquare, ["agent", "agenti", "comision", "sales agent"]),
      item("Contracte", "/contracte", I.FileSignature, ["contract", "semnatura", "signature"]),
      item("Avize", "/avize", I.ScrollText, ["aviz", "avize", "delivery note", "livrare"]),
      item("Încasări", "/plati", I.Wallet, ["incasare", "incasari", "plata", "payment"]),
      item("Chitanțe", "/chitante", I.Banknote, ["chitanta", "chitante", "receipt", "numerar"]),
      item("e-Factura", "/e-factura", I.Send, ["efactura", "e-factura", "anaf", "spv"]),
    ],
  },
  {
    slug: "purchases",
    label: "Achiziții",
    icon: ShoppingBag,
    essential: true,
    items: [
      item("Furnizori", "/furnizori", I.Building2, ["furnizor", "furnizori", "supplier", "vendor"]),
      item("Comenzi furnizori", "/comenzi-furnizori", I.ClipboardList, ["comanda furnizor", "purchase order", "achizitie"]),
      item("Facturi primite (SPV)", "/facturi-furnizori", I.FileText, ["factura primita", "spv", "anaf", "bill", "supplier invoice"]),
      item("Recepție (NIR)", "/nir", I.PackageCheck, ["nir", "receptie", "goods receipt"]),
      item("Cheltuieli", "/cheltuieli", Receipt, ["cheltuiala", "cheltuieli", "expense", "bon"]),
      item("Plăți furnizori", "/plati", I.Wallet, ["plata", "plati", "payment", "furnizor"]),
    ],
  },
  {
    slug: "inventory",
    label: "Stocuri",
    icon: Boxes,
    essential: true,
    items: [
      item("Produse & Servicii", "/produse-servicii", I.Package, ["produs", "produse", "serviciu", "product", "articol"]),
      item("Gestiuni", "/gestiune", I.Warehouse, ["gestiune", "depozit", "warehouse", "stoc"]),
      item("Garanție SGR", "/produse-servicii/sgr", I.Recycle, ["sgr", "garantie", "ambalaj", "deposit"]),
      item("Aprovizionare", "/produse-servicii/aprovizionare", Truck, ["aprovizionare", "reorder", "stoc minim"]),
      item("Casă de marcat (POS)", "/pos", I.CreditCard, ["pos", "casa de marcat", "bon fiscal", "vanzare"]),
      item("Restaurant", "/restaurant", I.UtensilsCrossed, ["restaurant", "mese", "ospatar", "horeca"]),
      item("Service Auto", "/service-auto", I.Wrench, ["service", "auto", "reparatie", "atelier"]),
      item("Transferuri", "/transferuri", I.ArrowLeftRight, ["transfer", "transferuri", "mutare stoc"]),
      item("Inventariere", "/inventariere", I.ClipboardCheck, ["inventar", "inventariere", "stock count"]),
      item("Loturi & expirări", "/loturi", I.CalendarClock, ["lot", "loturi", "expirare", "batch"]),
      item("Mișcări & Rapoarte", "/stoc-rapoarte", I.BarChart3, ["miscari", "raport stoc", "fisa magazie"]),
      item("Logistică 3PL", "/logistica-3pl", I.Network, ["3pl", "logistica", "depozitare"]),
      item("Rețetar", "/productie", I.BookText, ["reteta", "retetar", "recipe", "bom"]),
      item("Producție", "/productie", I.Factory, ["productie", "fabricatie", "production"]),
      soon("Calitate", I.BadgeCheck, ["calitate", "quality"]),
    ],
  },
  {
    slug: "transport",
    label: "Transport",
    icon: Truck,
    href: "/transport/dashboard",
    module: "transport",
    groups: [
      {
        label: "Operațional",
        items: [
          item("Dispecerat", "/transport/dispecerat", I.Radio, ["dispecerat", "dispatch"]),
          item("Curse", "/transport/curse", I.Route, ["cursa", "curse", "trip"]),
          item("Expediții", "/transport/expeditii", I.Package, ["expeditie", "expeditii", "shipment"]),
          item("Pick-Pack-Ship", "/transport/expeditii/pick-pack", I.PackageCheck, ["pick", "pack", "ship", "colet"]),
          item("Optimizare rute", "/transport/optimizare-rute", I.MapPin, ["ruta", "rute", "optimizare", "route"]),
          item("Devize", "/transport/devize", I.FileSpreadsheet, ["deviz", "devize", "cotatie", "quote"]),
          item("Import comandă (AI)", "/transport/import-comenzi", I.Sparkles, ["import", "comanda", "ai"]),
        ],
      },
      {
        label: "Flotă",
        items: [
          item("Flotă", "/transport/flota", Truck, ["flota", "vehicul", "camion", "fleet"]),
          item("Mentenanță", "/transport/mentenanta", I.Wrench, ["mentenanta", "revizie", "maintenance"]),
          item("Combustibil", "/transport/combustibil", I.Fuel, ["combustibil", "motorina", "fuel"]),
          item("Tahograf", "/transport/tahograf", I.Gauge, ["tahograf", "tachograph"]),
        ],
      },
      {
        label: "Personal",
        items: [
          item("Șoferi", "/transport/soferi", I.UsersRound, ["sofer", "soferi", "driver"]),
          item("Personal", "/transport/personal", Users, ["personal", "staff"]),
          item("Ore conducere", "/transport/ore-conducere", I.Clock, ["ore conducere", "driving hours", "odihna"]),
          item("Decontări", "/transport/decontari", I.BadgeEuro, ["decont", "decontari", "diurna", "settlement"]),
        ],
      },
      {
        label: "Tracking",
        items: [
          item("Hartă live", "/transport/harta", I.Map, ["harta", "gps", "live", "map"]),
          item("Securitate marfă", "/transport/securitate", I.ShieldAlert, ["securitate", "marfa", "security"]),
          item("Cold chain", "/transport/cold-chain", I.ThermometerSnowflake, ["cold chain", "temperatura", "frig"]),
        ],
      },
      {
        label: "Parteneri",
        items: [
          item("Transportatori", "/transport/transportatori", I.Building2, ["transportator", "carrier", "subcontractor"]),
          item("Burse de transport", "/integrari", I.Globe2, ["bursa", "burse", "freight exchange"]),
          item("Taxe și asigurări", "/transport/taxe-asigurari", ShieldCheck, ["taxe", "asigurare", "rca", "vinieta"]),
        ],
      },
      {
        label: "Flux & documente",
        items: [
          item("CMR", "/transport/cmr", I.ScrollText, ["cmr", "scrisoare de transport"]),
          item("Retururi", "/transport/retururi", I.RotateCcw, ["retur", "retururi", "return"]),
          item("Conformitate", "/transport/conformitate", I.BadgeCheck, ["conformitate", "compliance", "documente"]),
          item("Aprobări", "/transport/aprobari", I.CheckCircle2, ["aprobare", "aprobari", "approval"]),
          item("Notificări", "/transport/notificari", I.BellRing, ["notificare", "alerta", "alert"]),
          item("Declarații (UIT)", "/etransport", I.FileText, ["uit", "etransport", "declaratie"]),
        ],
      },
    ],
  },
  {
    slug: "agricultura",
    label: "Agricultură",
    icon: Tractor,
    href: "/agricultura/dashboard",
    module: "agricultura",
    groups: [
      {
        label: "FMIS",
        items: [
          item("Parcele", "/agricultura/parcele", I.MapPin, ["parcela", "parcele", "tarla", "field"]),
          item("Culturi", "/agricultura/culturi", I.Sprout, ["cultura", "culturi", "rotatie", "crop"]),
          item("Lucrări agricole", "/agricultura/lucrari", Tractor, ["lucrare", "lucrari", "arat", "semanat"]),
          item("Inputuri", "/agricultura/inputuri", I.Beaker, ["input", "ingrasamant", "samanta", "pesticid"]),
          item("Utilaje", "/agricultura/utilaje", I.Wrench, ["utilaj", "tractor", "combina", "machinery"]),
        ],
      },
      {
        label: "Tracking",
        items: [item("Senzori IoT", "/agricultura/senzori", I.Radio, ["senzor", "senzori", "iot", "sensor"])],
      },
      {
        label: "Analiză",
        items: [item("Costuri & rapoarte", "/agricultura/costuri", I.FileBarChart, ["cost", "costuri", "raport", "marja"])],
      },
      {
        label: "Avansat",
        items: [
          item("Trasabilitate", "/agricultura/trasabilitate", I.QrCode, ["trasabilitate", "lot", "pasaport", "traceability"]),
          soon("Hărți GIS", I.Map, ["gis", "harta"]),
          item("Meteo & alerte", "/agricultura/meteo", I.CloudSun, ["meteo", "vreme", "weather", "alerta"]),
          item("Satelit (NDVI)", "/agricultura/satelit", I.Satellite, ["satelit", "ndvi", "satellite"]),
        ],
      },
    ],
  },
  {
    slug: "accounting",
    label: "Contabilitate",
    icon: Calculator,
    essential: true,
    items: [
      item("Jurnal & Plan conturi", "/contabilitate", I.BookOpenCheck, ["jurnal", "plan de conturi", "balanta", "ledger"]),
      item("Trezorerie (casă/bancă)", "/plati", I.Landmark, ["trezorerie", "casa", "banca", "cont bancar"]),
      item("Cecuri & bilete la ordin", "/plati/instrumente", I.ScrollText, ["cec", "bilet la ordin", "instrument"]),
      item("e-Transport (UIT)", "/etransport", Truck, ["etransport", "uit", "anaf"]),
      item("Active", "/contabilitate/active", I.Building2, ["active", "mijloace fixe", "amortizare", "fixed assets"]),
      item("Registru Inventar", "/contabilitate/registru-inventar", I.ClipboardList, ["registru inventar", "inventar"]),
      item("Leasing", "/contabilitate/leasing", I.CreditCard, ["leasing", "rata"]),
      item("Declarații fiscale", "/contabilitate/declaratii", I.FileText, ["declaratie", "declaratii", "d100", "d112", "d394"]),
      item("Diferențe de curs", "/contabilitate/diferente-curs", I.ArrowLeftRight, ["diferente de curs", "reevaluare", "valuta"]),
      item("Impozit pe profit", "/contabilitate/impozit-profit", Calculator, ["impozit", "profit", "d101"]),
      item("Intrastat", "/contabilitate/intrastat", I.Globe2, ["intrastat", "ue"]),
      item("D300 — worksheet TVA", "/contabilitate/d300", I.FileSpreadsheet, ["d300", "tva", "vat"]),
      item("Jurnal TVA", "/contabilitate/jurnal-tva", I.BookText, ["jurnal tva", "tva", "vat"]),
      item("Scadențar", "/contabilitate/scadentar", I.CalendarClock, ["scadentar", "scadenta", "restante"]),
      item("Fișă partener", "/contabilitate/fisa-partener", I.UserSquare, ["fisa partener", "sold", "partener"]),
      item("Registru de casă", "/contabilitate/registru-casa", I.Banknote, ["registru de casa", "numerar", "casa"]),
      item("Previziune trezorerie", "/contabilitate/previziune-trezorerie", TrendingUp, ["previziune", "cash flow", "trezorerie"]),
      item("Situații financiare", "/contabilitate/situatii-financiare", I.FileBarChart, ["situatii financiare", "bilant", "cont de profit"]),
      item("Închideri de lună", "/contabilitate/inchideri", I.Lock, ["inchidere", "inchideri", "luna"]),
      item("Rapoarte manageriale", "/rapoarte", I.BarChart3, ["raport", "rapoarte", "report"]),
      item("Docvia", "/contabilitate/doc-via", I.Briefcase, ["docvia", "contabil", "documente"]),
      item("SAF-T (D406)", "/contabilitate/saft", I.Database, ["saft", "d406"]),
    ],
  },
  {
    slug: "hr",
    label: "Resurse umane",
    icon: Users,
    items: [
      item("Contul meu", "/hr/eu", I.UserSquare, ["contul meu", "fluturas", "concediu", "self"], { permission: "hr:self" }),
      item("Angajați", "/hr/angajati", Users, ["angajat", "angajati", "employee", "salariat"], { permission: "hr:admin" }),
      item("Structură", "/hr/structura", I.Network, ["structura", "organigrama", "departament"], { permission: "hr:admin" }),
      item("Pontaj", "/hr/pontaj", I.Clock, ["pontaj", "ore", "timesheet"], { permission: "hr:admin" }),
      item("Concedii", "/hr/concedii", CalendarDays, ["concediu", "concedii", "leave", "odihna"], { permission: "hr:admin" }),
      item("Concedii medicale", "/hr/concedii-medicale", I.HeartPulse, ["concediu medical", "medical", "sick leave", "cnas"], { permission: "hr:admin" }),
      item("Salarizare", "/hr/salarizare", I.Coins, ["salariu", "salarizare", "payroll", "stat de plata"], { permission: "hr:admin" }),
      item("Revisal", "/hr/revisal", I.FileText, ["revisal", "reges", "itm"], { permission: "hr:admin" }),
    ],
  },
  {
    slug: "work",
    label: "Proiecte & Suport",
    icon: FolderKanban,
    items: [
      item("Proiecte", "/proiecte", FolderKanban, ["proiect", "proiecte", "project"], { permission: "proiecte:view" }),
      item("Sarcini", "/sarcini", I.ListChecks, ["sarcina", "sarcini", "task", "todo"], { permission: "proiecte:view" }),
      item("Tichete", "/tichete", I.LifeBuoy, ["tichet", "tichete", "ticket", "suport"], { permission: "tichete:view" }),
      item("Echipament", "/echipament", I.Wrench, ["echipament", "echipamente", "equipment"], { permission: "proiecte:view" }),
      item("Colaboratori", "/colaboratori", I.Handshake, ["colaborator", "colaboratori", "freelancer"], { permission: "proiecte:view" }),
      soon("Mesagerie", I.MessageSquare, ["mesaj", "chat"]),
      soon("Sondaje", I.ClipboardCheck, ["sondaj", "survey"]),
    ],
  },
  {
    slug: "analytics",
    label: "Analize",
    icon: TrendingUp,
    items: [
      item("Prezentare generală", "/analize", I.BarChart3, ["analize", "analiza", "overview", "kpi"]),
      item("Vânzări", "/analize/vanzari", TrendingUp, ["analiza vanzari", "vanzari", "sales"]),
      item("Clienți", "/analize/clienti", Users, ["analiza clienti", "clienti", "customers"]),
      item("Profitabilitate", "/analize/profitabilitate", I.BadgeEuro, ["profitabilitate", "marja", "profit"]),
      item("Încasări", "/analize/incasari", I.Wallet, ["analiza incasari", "incasari", "collections"]),
      item("Stocuri", "/analize/stocuri", Boxes, ["analiza stocuri", "stoc", "stock"]),
    ],
  },
];

export const settingsZone: MenuZone = {
  slug: "settings",
  label: "Setări",
  icon: Sliders,
  items: [
    item("Cont & firmă", "/setari/cont", I.Building2, ["cont", "firma", "profil", "company"]),
    item("Facturare & documente", "/setari/facturare", I.FileText, ["serii", "facturare", "documente", "sabloane"]),
    item("SPV & Bancă", "/setari/integrari", I.Plug, ["spv", "banca", "integrari", "anaf", "stripe"]),
    item("Comunicare", "/setari/comunicare", I.MessageSquare, ["email", "sms", "comunicare", "smtp"]),
    item("Semnături & media", "/setari/semnaturi", I.FileSignature, ["semnatura", "stampila", "logo", "media"]),
    item("Aplicație & module", "/setari/aplicatie", Sliders, ["aplicatie", "module", "offline", "actualizare", "meniu"]),
    item("Import de migrare", "/setari/import-migrare", I.Database, ["import", "migrare", "saga", "excel"]),
    item("Portal client", "/setari/portal-clienti", I.Globe2, ["portal", "client", "branding"]),
    item("Echipă & acces", "/utilizatori", I.UserCog, ["echipa", "utilizatori", "acces", "invitatie", "team"]),
    item("Roluri & permisiuni", "/utilizatori/roluri", I.KeyRound, ["rol", "roluri", "permisiuni", "role"]),
  ],
};

export const adminZone: MenuZone = {
  slug: "admin",
  label: "Admin",
  icon: ShieldCheck,
  platformAdmin: true,
  items: [
    item("Statistici", "/admin/stats", I.BarChart3, ["statistici", "stats"]),
    item("Tenants", "/admin/tenants", I.Building2, ["tenant", "tenants", "firme"]),
    item("Administratori", "/admin/administratori", I.UserCog, ["administrator", "administratori", "admin"]),
    item("Facturare", "/admin/facturare", Receipt, ["facturare", "billing", "consum"]),
    item("API & Integrări", "/admin/api", I.KeyRound, ["api", "chei", "integrari", "keys"]),
    item("Viniete", "/admin/vignete", I.ShoppingCart, ["vinieta", "viniete", "comenzi", "vignette"]),
    item("Alerte platformă", "/admin/alerts", I.ShieldAlert, ["alerte", "alerts"]),
    item("Notificări push", "/admin/push", I.BellRing, ["push", "notificari", "broadcast"]),
    item("Documentație", "/admin/docs", I.BookText, ["documentatie", "docs", "ghid"]),
    item("Sincronizare", "/admin/sync", I.RefreshCw, ["sincronizare", "sync"]),
  ],
};

/** Labelled "Actualizare" inside the desktop program (see `downloadZoneLabel`). */
export const downloadZone: MenuZone = {
  slug: "download-app",
  label: "Descarcă aplicația",
  icon: MonitorDown,
  href: "/descarca-aplicatia",
};

export const helpZone: MenuZone = {
  slug: "ajutor",
  label: "Centrul de ajutor",
  icon: CircleHelp,
  href: "/ajutor",
};

export function downloadZoneLabel(insideDesktop: boolean): string {
  return insideDesktop ? "Actualizare" : downloadZone.label;
}
