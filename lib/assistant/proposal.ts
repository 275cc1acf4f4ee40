import { isRelativeApiPath } from "@/lib/api/assistant";
import { safeInternalTarget } from "@/lib/auth/safe-next";

export { isRelativeApiPath };

/** The method every confirmed proposal is sent with; the confirmation shows it with the path. */
export const PROPOSAL_METHOD = "POST";

/**
 * The page shown after a proposal ran: the invoice or customer list for their endpoints, else the
 * endpoint as a page of this client, or "" when it is not one.
 */
export function pageAfterProposal(endpoint: string, origin?: string): string {
  if (endpoint.startsWith("/facturi")) return "/facturi";
  if (endpoint.startsWith("/clienti")) return "/clienti";
  return safeInternalTarget(endpoint, origin, "");
}

/** An answer's navigation button leads only to pages of this client. */
export function safeActionHref(href: string | null | undefined, origin?: string): string {
  return safeInternalTarget(href, origin, "");
}
