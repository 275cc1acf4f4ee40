import { apiClient } from "./client";

export interface SliderChallengeData {
  challenge_id: string;
  width: number;
  height: number;
  background: string;
  piece: string;
  piece_size: number;
  piece_y: number;
}

export interface ChallengeTrailPoint {
  x: number;
  t: number;
}

/** The platform's own slider challenge, shown when the service suspects a bot. */
export const challengeApi = {
  create: () => apiClient.post<SliderChallengeData>("/auth/challenge/new", {}, { queueOffline: false, skipAuth: true }),
  verify: (body: { challenge_id: string; x: number; trail: ChallengeTrailPoint[] }) =>
    apiClient.post<{ challenge_pass: string }>("/auth/challenge/verify", body, { queueOffline: false, skipAuth: true }),
};
