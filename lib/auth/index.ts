export * from "./store";
export * from "./snapshot";
export { ApiAuthBridge } from "./ApiAuthBridge";
export { AuthBootstrap } from "./AuthBootstrap";
export { restoreSession, isSessionFromSnapshot } from "./restore-session";
export { switchCompany, signOut } from "./session-actions";
export { endLocalSession, installSessionAuthHooks } from "./session-hooks";
export { receivePushToken, registerPushToken, unregisterPushToken, startPushTokenListener } from "./push-token";
export type { AuthResponse, LoginAnswer, MeAnswer, RefreshAnswer, TwoFactorChallenge } from "./types";
