import type { TestProject } from "vitest/node";
import { BASE_URL, STANDIN_PORT, standinAvailable, startLocalServer, startStandin } from "./servers";
import type { RunningProcess } from "./processes";

declare module "vitest" {
  export interface ProvidedContext {
    baseUrl: string;
    standinUrl: string | null;
  }
}

/** Starts the local server (and the stand-in service when it exists) once for all browser tests. */
export default async function setup(project: TestProject) {
  const started: RunningProcess[] = [];
  const stopAll = async () => {
    for (const proc of started.reverse()) await proc.stop();
  };
  try {
    started.push(await startLocalServer());
    if (standinAvailable()) started.push(await startStandin());
  } catch (error) {
    await stopAll();
    throw error;
  }
  project.provide("baseUrl", BASE_URL);
  project.provide("standinUrl", standinAvailable() ? `http://localhost:${STANDIN_PORT}/api` : null);
  return stopAll;
}
