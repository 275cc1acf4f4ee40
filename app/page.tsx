export default function Home() {
  return <main>LOM</main>;
}
