import type { PublicContractView } from "@/lib/api/contracts";

export type PublicTab = "token" | "digital" | "upload" | "draw";

/** The customer's badge: signed by both, waiting for them, or the raw status. */
export function publicBadge(view: Pick<PublicContractView, "status" | "fully_signed">): { text: string; tone: "green" | "amber" | "grey" } {
  if (view.fully_signed) return { text: "Semnat de ambele părți", tone: "green" };
  if (view.status === "signed_by_company" || view.status === "sent_to_client") return { text: "Așteaptă semnătura ta", tone: "amber" };
  return { text: view.status, tone: "grey" };
}

/** The signing tabs: the token only inside the program, where it also comes first. */
export function publicTabs(desktop: boolean): { tabs: PublicTab[]; initial: PublicTab } {
  return desktop ? { tabs: ["token", "digital", "upload", "draw"], initial: "token" } : { tabs: ["digital", "upload", "draw"], initial: "digital" };
}

/** "/portal/login?next=" + the encoded portal contracts page. */
export const portalLoginHref = `/portal/login?next=${encodeURIComponent("/portal/contracte")}`;
