import { LayoutDashboard, CalendarDays, Receipt, ShoppingBag, Boxes, Truck, Calculator, Users, FolderKanban, TrendingUp, Sliders, ShieldCheck, Tractor, CircleHelp, MonitorDown } from "lucide-react";
import type { LucideIcon } from "lucide-react";
import { lazyIcons } from "@/lib/menu/lazy-icon";
import type * as HelpIconSet from "./icon-set";

// The 117 icons come after the first paint: the help pages and the drawer draw them as stand-ins first.
const I = lazyIcons<typeof HelpIconSet>(() => import("./icon-set"));

export const helpIconNames: readonly string[] = [
  "LayoutDashboard",
  "CalendarDays",
  "Receipt",
  "ShoppingCart",
  "Boxes",
  "Truck",
  "Calculator",
  "Users",
  "FolderKanban",
  "Sliders",
  "ShieldCheck",
  "Tractor",
  "CreditCard",
  "MonitorDown",
  "TrendingUp",
  "Handshake",
  "FileText",
  "ClipboardList",
  "ScrollText",
  "FileSpreadsheet",
  "Wallet",
  "FileSignature",
  "Building2",
  "PackageCheck",
  "ClipboardCheck",
  "Package",
  "Warehouse",
  "ArrowLeftRight",
  "BarChart3",
  "BookOpenCheck",
  "Factory",
  "BadgeCheck",
  "Route",
  "Wrench",
  "Gauge",
  "UsersRound",
  "Fuel",
  "BadgeEuro",
  "ThermometerSnowflake",
  "Sparkles",
  "BookText",
  "Globe2",
  "HeartPulse",
  "Recycle",
  "ShoppingBag",
  "UtensilsCrossed",
  "Database",
  "FileBarChart",
  "CalendarClock",
  "Lock",
  "UserSquare",
  "Clock",
  "MapPin",
  "ShieldAlert",
  "Network",
  "Coins",
  "RotateCcw",
  "CheckCircle2",
  "Bell",
  "Map",
  "Sprout",
  "Beaker",
  "Radio",
  "QrCode",
  "CloudSun",
  "Satellite",
  "Landmark",
  "Banknote",
  "Briefcase",
  "ListChecks",
  "LifeBuoy",
  "MessageSquare",
  "KeyRound",
  "RefreshCw",
  "BellRing",
  "Plug",
  "Globe",
  "UserCog",
  "Plus",
  "Pencil",
  "Trash2",
  "Download",
  "Upload",
  "Send",
  "Search",
  "Filter",
  "X",
  "Check",
  "Eye",
  "MoreVertical",
  "Save",
  "Copy",
  "Link2",
  "Printer",
  "Mail",
  "Phone",
  "Calendar",
  "ChevronRight",
  "ArrowRight",
  "CircleHelp",
  "Info",
  "AlertTriangle",
  "Lightbulb",
  "FileDown",
  "DollarSign",
  "Undo2",
  "CornerUpRight",
  "CornerDownRight",
  "Clock3",
  "CheckCircle",
  "XCircle",
  "UserPlus",
  "Ban",
  "ArrowDownCircle",
  "ArrowUpCircle",
  "DownloadCloud",
  "RefreshCcw",
];

const KNOWN = new Set(helpIconNames);

// The library icons the menu draws at once (its sections' own); the rest of its icons are stand-ins.
const EAGER: ReadonlyMap<LucideIcon, string> = new Map<LucideIcon, string>([
  [LayoutDashboard, "LayoutDashboard"],
  [CalendarDays, "CalendarDays"],
  [Receipt, "Receipt"],
  [ShoppingBag, "ShoppingBag"],
  [Boxes, "Boxes"],
  [Truck, "Truck"],
  [Calculator, "Calculator"],
  [Users, "Users"],
  [FolderKanban, "FolderKanban"],
  [TrendingUp, "TrendingUp"],
  [Sliders, "Sliders"],
  [ShieldCheck, "ShieldCheck"],
  [Tractor, "Tractor"],
  [CircleHelp, "CircleHelp"],
  [MonitorDown, "MonitorDown"],
]);

/** The icon for a known name; the question mark for an unknown or missing one. */
export function resolveIcon(name: string | null | undefined): LucideIcon {
  return name && KNOWN.has(name) ? I[name as keyof typeof HelpIconSet] : I.CircleHelp;
}

const LAZY_NAME = /^LazyIcon\((\w+)\)$/;

/**
 * The registry name of a menu icon, or nothing. Most menu icons are stand-ins fetched after the first
 * paint, named after the icon they draw; the others are the library's own components.
 */
export function iconByName(icon: LucideIcon | null | undefined): string | undefined {
  if (!icon) return undefined;
  const lazy = LAZY_NAME.exec(icon.displayName ?? "");
  if (lazy) return KNOWN.has(lazy[1]) ? lazy[1] : undefined;
  return EAGER.get(icon);
}
