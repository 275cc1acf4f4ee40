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

// The entries' search words are the palette's, fetched with it (menu-keywords.ts).
function item(label: string, href: string, icon: LucideIcon, extra: Pick<MenuItem, "permission" | "comingSoon"> = {}): MenuItem {
  return { label, href, icon, ...extra };
}

function soon(label: string, icon: LucideIcon): MenuItem {
  return item(label, "#", icon, { comingSoon: true });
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
      item("Clienți", "/clienti", Users),
      item("Oportunități", "/oportunitati", I.Handshake),
      item("Oferte", "/oferte", I.FileText),
      item("Proforme", "/proforme", I.ClipboardList),
      item("Facturi", "/facturi", Receipt),
      item("Comenzi", "/comenzi-clienti", I.ShoppingCart),
      item("Liste de prețuri", "/liste-preturi", I.Coins),
      item("Agenți de vânzări", "/agenti-vanzari", I.UserSquare),
      item("Contracte", "/contracte", I.FileSignature),
      item("Avize", "/avize", I.ScrollText),
      item("Încasări", "/plati", I.Wallet),
      item("Chitanțe", "/chitante", I.Banknote),
      item("e-Factura", "/e-factura", I.Send),
    ],
  },
  {
    slug: "purchases",
    label: "Achiziții",
    icon: ShoppingBag,
    essential: true,
    items: [
      item("Furnizori", "/furnizori", I.Building2),
      item("Comenzi furnizori", "/comenzi-furnizori", I.ClipboardList),
      item("Facturi primite (SPV)", "/facturi-furnizori", I.FileText),
      item("Recepție (NIR)", "/nir", I.PackageCheck),
      item("Cheltuieli", "/cheltuieli", Receipt),
      item("Plăți furnizori", "/plati", I.Wallet),
    ],
  },
  {
    slug: "inventory",
    label: "Stocuri",
    icon: Boxes,
    essential: true,
    items: [
      item("Produse & Servicii", "/produse-servicii", I.Package),
      item("Gestiuni", "/gestiune", I.Warehouse),
      item("Garanție SGR", "/produse-servicii/sgr", I.Recycle),
      item("Aprovizionare", "/produse-servicii/aprovizionare", Truck),
      item("Casă de marcat (POS)", "/pos", I.CreditCard),
      item("Restaurant", "/restaurant", I.UtensilsCrossed),
      item("Service Auto", "/service-auto", I.Wrench),
      item("Transferuri", "/transferuri", I.ArrowLeftRight),
      item("Inventariere", "/inventariere", I.ClipboardCheck),
      item("Loturi & expirări", "/loturi", I.CalendarClock),
      item("Mișcări & Rapoarte", "/stoc-rapoarte", I.BarChart3),
      item("Logistică 3PL", "/logistica-3pl", I.Network),
      item("Rețetar", "/productie", I.BookText),
      item("Producție", "/productie", I.Factory),
      soon("Calitate", I.BadgeCheck),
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
          item("Dispecerat", "/transport/dispecerat", I.Radio),
          item("Curse", "/transport/curse", I.Route),
          item("Expediții", "/transport/expeditii", I.Package),
          item("Pick-Pack-Ship", "/transport/expeditii/pick-pack", I.PackageCheck),
          item("Optimizare rute", "/transport/optimizare-rute", I.MapPin),
          item("Devize", "/transport/devize", I.FileSpreadsheet),
          item("Import comandă (AI)", "/transport/import-comenzi", I.Sparkles),
        ],
      },
      {
        label: "Flotă",
        items: [
          item("Flotă", "/transport/flota", Truck),
          item("Mentenanță", "/transport/mentenanta", I.Wrench),
          item("Combustibil", "/transport/combustibil", I.Fuel),
          item("Tahograf", "/transport/tahograf", I.Gauge),
        ],
      },
      {
        label: "Personal",
        items: [
          item("Șoferi", "/transport/soferi", I.UsersRound),
          item("Personal", "/transport/personal", Users),
          item("Ore conducere", "/transport/ore-conducere", I.Clock),
          item("Decontări", "/transport/decontari", I.BadgeEuro),
        ],
      },
      {
        label: "Tracking",
        items: [
          item("Hartă live", "/transport/harta", I.Map),
          item("Securitate marfă", "/transport/securitate", I.ShieldAlert),
          item("Cold chain", "/transport/cold-chain", I.ThermometerSnowflake),
        ],
      },
      {
        label: "Parteneri",
        items: [
          item("Transportatori", "/transport/transportatori", I.Building2),
          item("Burse de transport", "/integrari", I.Globe2),
          item("Taxe și asigurări", "/transport/taxe-asigurari", ShieldCheck),
        ],
      },
      {
        label: "Flux & documente",
        items: [
          item("CMR", "/transport/cmr", I.ScrollText),
          item("Retururi", "/transport/retururi", I.RotateCcw),
          item("Conformitate", "/transport/conformitate", I.BadgeCheck),
          item("Aprobări", "/transport/aprobari", I.CheckCircle2),
          item("Notificări", "/transport/notificari", I.BellRing),
          item("Declarații (UIT)", "/etransport", I.FileText),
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
          item("Parcele", "/agricultura/parcele", I.MapPin),
          item("Culturi", "/agricultura/culturi", I.Sprout),
          item("Lucrări agricole", "/agricultura/lucrari", Tractor),
          item("Inputuri", "/agricultura/inputuri", I.Beaker),
          item("Utilaje", "/agricultura/utilaje", I.Wrench),
        ],
      },
      {
        label: "Tracking",
        items: [item("Senzori IoT", "/agricultura/senzori", I.Radio)],
      },
      {
        label: "Analiză",
        items: [item("Costuri & rapoarte", "/agricultura/costuri", I.FileBarChart)],
      },
      {
        label: "Avansat",
        items: [
          item("Trasabilitate", "/agricultura/trasabilitate", I.QrCode),
          soon("Hărți GIS", I.Map),
          item("Meteo & alerte", "/agricultura/meteo", I.CloudSun),
          item("Satelit (NDVI)", "/agricultura/satelit", I.Satellite),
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
      item("Jurnal & Plan conturi", "/contabilitate", I.BookOpenCheck),
      item("Trezorerie (casă/bancă)", "/plati", I.Landmark),
      item("Cecuri & bilete la ordin", "/plati/instrumente", I.ScrollText),
      item("e-Transport (UIT)", "/etransport", Truck),
      item("Active", "/contabilitate/active", I.Building2),
      item("Registru Inventar", "/contabilitate/registru-inventar", I.ClipboardList),
      item("Leasing", "/contabilitate/leasing", I.CreditCard),
      item("Declarații fiscale", "/contabilitate/declaratii", I.FileText),
      item("Diferențe de curs", "/contabilitate/diferente-curs", I.ArrowLeftRight),
      item("Impozit pe profit", "/contabilitate/impozit-profit", Calculator),
      item("Intrastat", "/contabilitate/intrastat", I.Globe2),
      item("D300 — worksheet TVA", "/contabilitate/d300", I.FileSpreadsheet),
      item("Jurnal TVA", "/contabilitate/jurnal-tva", I.BookText),
      item("Scadențar", "/contabilitate/scadentar", I.CalendarClock),
      item("Fișă partener", "/contabilitate/fisa-partener", I.UserSquare),
      item("Registru de casă", "/contabilitate/registru-casa", I.Banknote),
      item("Previziune trezorerie", "/contabilitate/previziune-trezorerie", TrendingUp),
      item("Situații financiare", "/contabilitate/situatii-financiare", I.FileBarChart),
      item("Închideri de lună", "/contabilitate/inchideri", I.Lock),
      item("Rapoarte manageriale", "/rapoarte", I.BarChart3),
      item("Docvia", "/contabilitate/doc-via", I.Briefcase),
      item("SAF-T (D406)", "/contabilitate/saft", I.Database),
    ],
  },
  {
    slug: "hr",
    label: "Resurse umane",
    icon: Users,
    items: [
      item("Contul meu", "/hr/eu", I.UserSquare, { permission: "hr:self" }),
      item("Angajați", "/hr/angajati", Users, { permission: "hr:admin" }),
      item("Structură", "/hr/structura", I.Network, { permission: "hr:admin" }),
      item("Pontaj", "/hr/pontaj", I.Clock, { permission: "hr:admin" }),
      item("Concedii", "/hr/concedii", CalendarDays, { permission: "hr:admin" }),
      item("Concedii medicale", "/hr/concedii-medicale", I.HeartPulse, { permission: "hr:admin" }),
      item("Salarizare", "/hr/salarizare", I.Coins, { permission: "hr:admin" }),
      item("Revisal", "/hr/revisal", I.FileText, { permission: "hr:admin" }),
    ],
  },
  {
    slug: "work",
    label: "Proiecte & Suport",
    icon: FolderKanban,
    items: [
      item("Proiecte", "/proiecte", FolderKanban, { permission: "proiecte:view" }),
      item("Sarcini", "/sarcini", I.ListChecks, { permission: "proiecte:view" }),
      item("Tichete", "/tichete", I.LifeBuoy, { permission: "tichete:view" }),
      item("Echipament", "/echipament", I.Wrench, { permission: "proiecte:view" }),
      item("Colaboratori", "/colaboratori", I.Handshake, { permission: "proiecte:view" }),
      soon("Mesagerie", I.MessageSquare),
      soon("Sondaje", I.ClipboardCheck),
    ],
  },
  {
    slug: "analytics",
    label: "Analize",
    icon: TrendingUp,
    items: [
      item("Prezentare generală", "/analize", I.BarChart3),
      item("Vânzări", "/analize/vanzari", TrendingUp),
      item("Clienți", "/analize/clienti", Users),
      item("Profitabilitate", "/analize/profitabilitate", I.BadgeEuro),
      item("Încasări", "/analize/incasari", I.Wallet),
      item("Stocuri", "/analize/stocuri", Boxes),
    ],
  },
];

export const settingsZone: MenuZone = {
  slug: "settings",
  label: "Setări",
  icon: Sliders,
  items: [
    item("Cont & firmă", "/setari/cont", I.Building2),
    item("Facturare & documente", "/setari/facturare", I.FileText),
    item("SPV & Bancă", "/setari/integrari", I.Plug),
    item("Comunicare", "/setari/comunicare", I.MessageSquare),
    item("Semnături & media", "/setari/semnaturi", I.FileSignature),
    item("Aplicație & module", "/setari/aplicatie", Sliders),
    item("Import de migrare", "/setari/import-migrare", I.Database),
    item("Portal client", "/setari/portal-clienti", I.Globe2),
    item("Echipă & acces", "/utilizatori", I.UserCog),
    item("Roluri & permisiuni", "/utilizatori/roluri", I.KeyRound),
  ],
};

export const adminZone: MenuZone = {
  slug: "admin",
  label: "Admin",
  icon: ShieldCheck,
  platformAdmin: true,
  items: [
    item("Statistici", "/admin/stats", I.BarChart3),
    item("Tenants", "/admin/tenants", I.Building2),
    item("Administratori", "/admin/administratori", I.UserCog),
    item("Facturare", "/admin/facturare", Receipt),
    item("API & Integrări", "/admin/api", I.KeyRound),
    item("Viniete", "/admin/vignete", I.ShoppingCart),
    item("Alerte platformă", "/admin/alerts", I.ShieldAlert),
    item("Notificări push", "/admin/push", I.BellRing),
    item("Documentație", "/admin/docs", I.BookText),
    item("Sincronizare", "/admin/sync", I.RefreshCw),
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
