import { presenceApi } from "@/lib/api/presence";
import { findCompany, useAuthStore } from "@/lib/auth/store";
import { currentPath } from "@/components/layout/current-path";
import { presenceLabel } from "./presence-label";
import { visitorId } from "./visitor-id";

export const PRESENCE_PING_MS = 45_000;

/** One ping with the values of the moment it leaves; none while the page is hidden, failures ignored. */
export function sendPresencePing(nav: boolean, routePath?: string): void {
  if (typeof document !== "undefined" && document.visibilityState === "hidden") return;
  const { user, companies, selectedCompanyId } = useAuthStore.getState();
  const company = findCompany(companies, selectedCompanyId);
  presenceApi
    .ping({
      vid: visitorId(),
      path: currentPath() ?? routePath ?? "",
      nav,
      label: presenceLabel(user, company),
      company_id: selectedCompanyId ?? "",
    })
    .catch(() => undefined);
}
