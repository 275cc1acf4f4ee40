import { accounts } from "./accounts/store";
import { defineSlice, type StandinState } from "./state";

/** What a test may learn about a request: never header or body values, only the body's field names. */
export type LoggedRequest = {
  method: string;
  path: string;
  status: number;
  client: "desktop" | "browser";
  origin: string | null;
  /** The e-mail of the user whose access token the request carried, when it was valid. */
  user: string | null;
  body_keys: string[];
};

const LIMIT = 500;

const requestLog = defineSlice<LoggedRequest[]>("request-log", () => []);

/** The e-mail of the user a bearer token belongs to, while it is valid. */
export function bearerUser(state: StandinState, bearer: string | null): string | null {
  const db = accounts(state);
  const grant = bearer ? db.access.get(bearer) : undefined;
  return grant ? (db.users.find((u) => u.id === grant.user_id)?.email ?? null) : null;
}

export function logRequest(state: StandinState, entry: LoggedRequest): void {
  const log = requestLog(state);
  log.push(entry);
  if (log.length > LIMIT) log.splice(0, log.length - LIMIT);
}

export function loggedRequests(state: StandinState): LoggedRequest[] {
  return requestLog(state);
}
