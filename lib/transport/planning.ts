/** The quote dialog's live margin, one decimal always shown; "0.0" without an offered price. */
export function liveMarginText(estimated: string, offered: string): string {
  const cost = Number(estimated);
  const price = Number(offered);
  if (!offered.trim() || !Number.isFinite(price) || price <= 0) return "0.0";
  const m = ((price - (Number.isFinite(cost) ? cost : 0)) / price) * 100;
  const rounded = Math.round(m * 10) / 10;
  return (Object.is(rounded, -0) ? 0 : rounded).toFixed(1);
}

/** Route minutes, rounded first: 90 → "1h 30min", 45 → "45min". */
export function routeDurationText(minutes: number): string {
  const total = Math.round(minutes);
  const h = Math.floor(total / 60);
  const m = total % 60;
  return h >= 1 ? `${h}h ${m}min` : `${m}min`;
}

export function providerLabel(provider: string): string {
  return provider === "osrm" ? "OSRM" : "Estimare offline";
}

export function legText(leg: { from_label: string; from_ref: string; to_label: string; to_ref: string }): string {
  return `${leg.from_label || leg.from_ref} → ${leg.to_label || leg.to_ref}`;
}

export const quoteStatusLabels: Record<string, string> = {
  draft: "Ciornă",
  sent: "Trimis",
  accepted: "Acceptat",
  rejected: "Respins",
  converted: "Convertit",
};

export const quoteStatusTones: Record<string, "grey" | "blue" | "emerald" | "red" | "indigo"> = {
  draft: "grey",
  sent: "blue",
  accepted: "emerald",
  rejected: "red",
  converted: "indigo",
};

/** Standard Base64 (RFC 4648) of a whole file. */
export function base64Of(bytes: Uint8Array): string {
  let binary = "";
  const chunk = 0x8000;
  for (let i = 0; i < bytes.length; i += chunk) binary += String.fromCharCode(...bytes.subarray(i, i + chunk));
  return btoa(binary);
}

export const shipmentStatusLabels: Record<string, string> = {
  open: "Deschisă",
  consolidated: "Consolidată",
  in_transit: "În tranzit",
  delivered: "Livrată",
  closed: "Închisă",
  cancelled: "Anulată",
};

export const shipmentStatusTones: Record<string, "blue" | "indigo" | "amber" | "emerald" | "grey" | "red"> = {
  open: "blue",
  consolidated: "indigo",
  in_transit: "amber",
  delivered: "emerald",
  closed: "grey",
  cancelled: "red",
};

export const pickStatusLabels: Record<string, string> = {
  pending: "De cules",
  picked: "Cules",
  packed: "Ambalat",
  shipped: "Expediat",
  cancelled: "Anulat",
};

export const pickStatusTones: Record<string, "grey" | "blue" | "amber" | "emerald" | "red"> = {
  pending: "grey",
  picked: "blue",
  packed: "amber",
  shipped: "emerald",
  cancelled: "red",
};

/** "{value} {currency}", "—" without a value. */
export function unitCostText(value: string | null, currency: string): string {
  return value === null || value === "" ? "—" : `${value} ${currency}`;
}
