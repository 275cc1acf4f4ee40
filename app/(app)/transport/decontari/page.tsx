import { SettlementsPage } from "@/components/transport/SettlementsPage";

export default function Page() {
  return <SettlementsPage />;
}
