export const openBankingStatusQueryKey = (companyId: unknown) => ["open-banking-status", companyId] as const;
export const BANK_CONNECTED_TEXT = "Bancă conectată — extrasul se sincronizează.";
