import { StartPage } from "@/components/layout/start-page";

export default function Start() {
  return <StartPage />;
}
