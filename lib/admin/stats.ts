const GIB = 1024 ** 3;
const MIB = 1024 ** 2;

export type BarColor = "red" | "amber" | "green" | "grey";

/** 90 % and above red, 75 % and above amber, else green; no percent grey. */
export function barColor(percent: number | null | undefined): BarColor {
  if (percent === null || percent === undefined || !Number.isFinite(percent)) return "grey";
  return percent >= 90 ? "red" : percent >= 75 ? "amber" : "green";
}

/** Load as a share of the cores, capped at 100; none without a core count. */
export function loadPercent(load: number | null | undefined, cores: number | null | undefined): number | null {
  if (typeof load !== "number" || !Number.isFinite(load) || typeof cores !== "number" || !(cores > 0)) return null;
  return Math.min(100, Math.round((load / cores) * 100));
}

/** Temperature against 90 °C, capped at 100; none without a sensor. */
export function temperaturePercent(celsius: number | null | undefined): number | null {
  if (typeof celsius !== "number" || !Number.isFinite(celsius)) return null;
  return Math.min(100, Math.round((celsius / 90) * 100));
}

/** From 1 GiB in GB (one decimal below 10 GB), else whole MB; nothing is "0". */
export function formatBytes(bytes: number | null | undefined): string {
  if (!bytes || !Number.isFinite(bytes) || bytes <= 0) return "0";
  if (bytes >= GIB) {
    const gb = bytes / GIB;
    return gb < 10 ? `${(Math.round(gb * 10) / 10).toString()} GB` : `${Math.round(gb)} GB`;
  }
  return `${Math.round(bytes / MIB)} MB`;
}

export function formatUptime(seconds: number | null | undefined): string {
  const s = Math.max(0, Math.floor(seconds ?? 0));
  const days = Math.floor(s / 86_400);
  const hours = Math.floor((s % 86_400) / 3600);
  const minutes = Math.floor((s % 3600) / 60);
  if (days >= 1) return `${days}z ${hours}h`;
  if (hours >= 1) return `${hours}h ${minutes}m`;
  return `${minutes}m`;
}

/** How long ago a session beat: "acum", seconds, else whole minutes. */
export function sessionAge(secondsAgo: number): string {
  if (secondsAgo < 5) return "acum";
  if (secondsAgo < 60) return `${Math.floor(secondsAgo)}s`;
  return `${Math.floor(secondsAgo / 60)}m`;
}

export function sharePercent(count: number, total: number): number {
  return total > 0 ? Math.round((count / total) * 100) : 0;
}

export const areaLabels: Record<string, string> = {
  landing: "Landing (pagina publică)",
  vignette: "Vinietă Bulgaria",
  app: "Aplicație",
  admin: "Admin platformă",
  auth: "Autentificare",
  help: "Centru de ajutor",
  public: "Portaluri/linkuri publice",
};

export const areaColors: Record<string, string> = {
  landing: "#6366f1",
  vignette: "#f59e0b",
  app: "#10b981",
  admin: "#ef4444",
  auth: "#0ea5e9",
  help: "#8b5cf6",
  public: "#64748b",
};

export const deviceLabels: Record<string, string> = { mobile: "Mobil", desktop: "Desktop", tablet: "Tabletă", unknown: "Necunoscut" };

/** The toll shop's order states as the sales list names them. */
export const salesStatusLabels: Record<string, string> = {
  pending: "În așteptare",
  paid: "Plătită",
  emitted: "Emisă",
  failed: "Eșuată",
  refunded: "Rambursată",
  cancelled: "Anulată",
};

export const statsPeriods = [
  { days: 30, label: "30 zile" },
  { days: 90, label: "90 zile" },
  { days: 365, label: "1 an" },
  { days: 3650, label: "Tot" },
] as const;

/** The sales ask for at most a year. */
export const salesDays = (days: number) => Math.min(days, 365);

/** "05 dec." style day labels of the history charts. */
export function historyDayLabel(day: string): string {
  const d = new Date(`${day}T00:00:00`);
  if (Number.isNaN(d.getTime())) return day;
  return d.toLocaleDateString("ro-RO", { day: "2-digit", month: "short" });
}
