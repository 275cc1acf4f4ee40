export interface ApiAuthHooks {
  getAccessToken(): string | null | undefined;
  setAccessToken(token: string | null): void;
  onLogout(): void;
}

const noHooks: ApiAuthHooks = {
  getAccessToken: () => null,
  setAccessToken: () => undefined,
  onLogout: () => undefined,
};

let hooks: ApiAuthHooks = noHooks;

/** Plugs the session's token store into the HTTP client. */
export function configureApiAuth(next: Partial<ApiAuthHooks>): void {
  hooks = { ...noHooks, ...next };
}

export function apiAuthHooks(): ApiAuthHooks {
  return hooks;
}
