import type { RenewalOutcome } from "./request";

export interface ApiAuthHooks {
  getAccessToken(): string | null | undefined;
  setAccessToken(token: string | null): void;
  onLogout(): void;
  /**
   * For a 401 while no token is held: tries the session's restoration again when the session
   * waits for the service (started from the snapshot, or with no connection); null otherwise.
   */
  resumeSession(): Promise<RenewalOutcome | null>;
}

const noHooks: ApiAuthHooks = {
  getAccessToken: () => null,
  setAccessToken: () => undefined,
  onLogout: () => undefined,
  resumeSession: async () => null,
};

let hooks: ApiAuthHooks = noHooks;

/** Plugs the session's token store into the HTTP client. */
export function configureApiAuth(next: Partial<ApiAuthHooks>): void {
  hooks = { ...noHooks, ...next };
}

export function apiAuthHooks(): ApiAuthHooks {
  return hooks;
}
