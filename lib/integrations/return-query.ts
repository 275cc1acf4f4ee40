/** What an outside party's return to the integrations page says. */
export type IntegrationReturn =
  | { kind: "anaf_ok" }
  | { kind: "anaf_err"; detail: string }
  | { kind: "stripe_return" }
  | { kind: "stripe_refresh" }
  | { kind: "bank"; code: string; state: string };

export function readIntegrationReturns(params: URLSearchParams): IntegrationReturn[] {
  const found: IntegrationReturn[] = [];
  if (params.get("ok") === "anaf") found.push({ kind: "anaf_ok" });
  if (params.get("err") === "anaf") found.push({ kind: "anaf_err", detail: params.get("detail") || "detalii necunoscute" });
  if (params.get("stripe") === "return") found.push({ kind: "stripe_return" });
  if (params.get("stripe") === "refresh") found.push({ kind: "stripe_refresh" });
  const code = params.get("code");
  const state = params.get("state");
  if (code && state) found.push({ kind: "bank", code, state });
  return found;
}

const KEYS_OF: Record<IntegrationReturn["kind"], string[]> = {
  anaf_ok: ["ok"],
  anaf_err: ["err", "detail"],
  stripe_return: ["stripe"],
  stripe_refresh: ["stripe"],
  bank: ["code", "state"],
};

/** The query without the return keys that were read; null when nothing changes. */
export function withoutReturnQuery(params: URLSearchParams, returns: readonly IntegrationReturn[]): URLSearchParams | null {
  if (returns.length === 0) return null;
  const next = new URLSearchParams(params);
  for (const r of returns) KEYS_OF[r.kind].forEach((key) => next.delete(key));
  return next;
}
