import { TripsPage } from "@/components/transport/TripsPage";

export default function Page() {
  return <TripsPage />;
}
